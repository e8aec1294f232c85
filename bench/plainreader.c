/* The plain reader the cold and warm benchmarks measure quillon-cli against: walks the
 * directories given (one thread, as a search does), then reads every regular
 * file whole with DEPTH threads, so DEPTH reads are in flight. It computes
 * nothing: its time is what the device and the kernel need to deliver the
 * bytes. Prints the number of files and bytes read. With --list it walks
 * nothing and reads the files a list names (NUL-separated, as find -print0
 * writes it): the reading alone.
 *   plainreader DEPTH DIR...
 *   plainreader DEPTH --list FILE
 * Built by compare_cold.sh and compare_warm.sh: cc -O2 -pthread plainreader.c */
#define _GNU_SOURCE
#include <fcntl.h>
#include <ftw.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char** paths;
static size_t count, capacity;
static atomic_size_t next;
static atomic_ullong bytes;

static void add(const char* path)
{
    if (count == capacity) {
        capacity = capacity ? 2 * capacity : 4096;
        paths = realloc(paths, capacity * sizeof *paths);
        if (!paths)
            exit(1);
    }
    paths[count++] = strdup(path);
}

static int collect(const char* path, const struct stat* info, int kind, struct FTW* where)
{
    (void)info;
    (void)where;
    if (kind == FTW_F)
        add(path);
    return 0;
}

static void readList(const char* listFile)
{
    FILE* list = fopen(listFile, "r");
    if (!list)
        exit(1);
    char* path = NULL;
    size_t length = 0;
    while (getdelim(&path, &length, '\0', list) > 0)
        add(path);
    free(path);
    fclose(list);
}

static void* readFiles(void* unused)
{
    (void)unused;
    static __thread char buffer[128 * 1024];
    for (;;) {
        const size_t i = atomic_fetch_add(&next, 1);
        if (i >= count)
            return NULL;
        const int fd = open(paths[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0)
            atomic_fetch_add(&bytes, (unsigned long long)got);
        close(fd);
    }
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: plainreader DEPTH DIR... | plainreader DEPTH --list FILE\n");
        return 2;
    }
    const int depth = atoi(argv[1]);
    if (argc == 4 && strcmp(argv[2], "--list") == 0)
        readList(argv[3]);
    else
        for (int i = 2; i < argc; ++i)
            nftw(argv[i], collect, 64, FTW_PHYS);
    pthread_t* threads = calloc((size_t)depth, sizeof *threads);
    for (int i = 0; i < depth; ++i)
        pthread_create(&threads[i], NULL, readFiles, NULL);
    for (int i = 0; i < depth; ++i)
        pthread_join(threads[i], NULL);
    printf("%zu files, %llu bytes\n", count, (unsigned long long)bytes);
    return 0;
}
