/*
 * The floor for a warm scan: opens and reads whole every file named in
 * LIST (one path a line), on THREADS threads, and computes nothing. What quillon-cli does on top of this (search, sort,
 * check figures, passes, output) is its own cost, so compare_warm.sh sets
 * the two side by side.
 *   plain_reader THREADS LIST
 * Threads take the next path from a shared counter, as the examiners do, so
 * one slow file does not hold back the rest. Prints the bytes read.
 */
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

struct job {
    char **paths;
    size_t count;
    atomic_size_t next;
    atomic_ullong bytes;
};

static void *read_files(void *arg)
{
    struct job *job = arg;
    /* One buffer per thread, reused, as the examiners keep theirs. */
    static const size_t buffer_size = 256 * 1024;
    char *buffer = malloc(buffer_size);
    unsigned long long bytes = 0;
    if (buffer == NULL)
        return NULL;
    for (;;) {
        size_t i = atomic_fetch_add(&job->next, 1);
        if (i >= job->count)
            break;
        int fd = open(job->paths[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t n;
        while ((n = read(fd, buffer, buffer_size)) > 0)
            bytes += (unsigned long long)n;
        close(fd);
    }
    atomic_fetch_add(&job->bytes, bytes);
    free(buffer);
    return NULL;
}

int main(int argc, char **argv)
{
    int threads = argc == 3 ? atoi(argv[1]) : 0;
    FILE *list = argc == 3 ? fopen(argv[2], "r") : NULL;
    if (threads < 1 || threads > 256 || list == NULL) {
        fprintf(stderr, "usage: plain_reader THREADS LIST\n");
        return 2;
    }
    struct job job = {0};
    size_t capacity = 0;
    char *line = NULL;
    size_t line_capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &line_capacity, list)) > 0) {
        if (line[length - 1] == '\n')
            line[--length] = '\0';
        if (job.count == capacity) {
            capacity = capacity ? 2 * capacity : 1024;
            job.paths = realloc(job.paths, capacity * sizeof *job.paths);
            if (job.paths == NULL)
                return 1;
        }
        job.paths[job.count++] = strdup(line);
    }
    free(line);
    fclose(list);

    pthread_t ids[256];
    for (int t = 0; t < threads; ++t)
        pthread_create(&ids[t], NULL, read_files, &job);
    for (int t = 0; t < threads; ++t)
        pthread_join(ids[t], NULL);
    printf("%llu\n", (unsigned long long)atomic_load(&job.bytes));
    return 0;
}
