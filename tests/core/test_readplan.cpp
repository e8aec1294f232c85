// How a pass reads its files: the storage kind (a spinning disk told by sysfs,
// through the whole disk for a partition; network file systems by their
// statfs type), the order on a spinning disk (device, then inode) and the
// plan made from a file list on each kind.
#include "scratchdir.h"

#include "platform/readhint.h"
#include "workers/io/directorylister.h"
#include "workers/io/readplan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

// A fake sysfs: block/<disk>/queue/rotational, block/<disk>/<part> without a
// queue, and dev/block/MAJ:MIN linking to them as the kernel's does.
class TFakeSysfs final {
public:
    const std::string& Root() const { return m_dir.Path(); }

    void AddDisk(const std::string& Disk, dev_t Device, const char* Rotational)
    {
        fs::create_directories(m_dir.Full("block/" + Disk + "/queue"));
        if (Rotational)
            m_dir.Write("block/" + Disk + "/queue/rotational", Rotational);
        Link(Device, "../../block/" + Disk);
    }
    void AddPartition(const std::string& Disk, const std::string& Part, dev_t Device)
    {
        fs::create_directories(m_dir.Full("block/" + Disk + "/" + Part));
        Link(Device, "../../block/" + Disk + "/" + Part);
    }

private:
    void Link(dev_t Device, const std::string& Target)
    {
        fs::create_directories(m_dir.Full("dev/block"));
        fs::create_directory_symlink(
            Target, m_dir.Full("dev/block/" + std::to_string(major(Device)) + ":" + std::to_string(minor(Device))));
    }
    ScratchDir m_dir;
};

TEST(StorageKind, RotationalFromTheDiskOrItsPartition)
{
    TFakeSysfs sysfs;
    sysfs.AddDisk("sda", makedev(8, 0), "1\n");
    sysfs.AddPartition("sda", "sda1", makedev(8, 1));
    sysfs.AddDisk("nvme0n1", makedev(259, 0), "0\n");
    sysfs.AddPartition("nvme0n1", "nvme0n1p2", makedev(259, 2));
    sysfs.AddDisk("odd", makedev(7, 0), nullptr);  // no rotational flag at all
    const struct {
        dev_t Device;
        bool Rotational;
    } cases[] = {
        {makedev(8, 0), true},   {makedev(8, 1), true},  {makedev(259, 0), false},
        {makedev(259, 2), false}, {makedev(7, 0), false}, {makedev(0, 42), false},  // not described
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRotationalDevice(uint64_t(c.Device), sysfs.Root()), c.Rotational)
            << major(c.Device) << ":" << minor(c.Device);
}

TEST(StorageKind, NetworkFileSystemsByTheirType)
{
    const struct {
        int64_t Type;
        bool Network;
    } cases[] = {
        {0x6969, true},         // NFS
        {0xFF534D42, true},     // CIFS
        {0xFE534D42, true},     // SMB2
        {0x517B, true},         // SMB
        {0x65735546, true},     // FUSE
        {0xEF53, false},        // ext2/3/4
        {0x58465342, false},    // XFS
        {0x01021994, false},    // tmpfs
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNetworkFileSystem(c.Type), c.Network) << std::hex << c.Type;
}

TEST(ReadPlan, OnDiskOrderIsDeviceThenInodeKeepingTies)
{
    const std::vector<TDiskPlace> places = {
        {2, 5}, {1, 900}, {1, 12}, {2, 1}, {1, 12}, {0, 0}, {1, 300},
    };
    EXPECT_EQ(OnDiskOrder(places), (std::vector<size_t>{5, 2, 4, 6, 1, 3, 0}));
    EXPECT_TRUE(OnDiskOrder({}).empty());
}

struct ReadPlanOnAFolder : ::testing::Test {
    ScratchDir dir;
    TFakeSysfs sysfs;
    TFileList files;

    void SetUp() override
    {
        // Listed by name; the inodes given run the other way.
        for (int i = 0; i < 4; ++i) {
            auto entry = std::make_unique<TFileEntry>();
            entry->Path = dir.Path();
            entry->Name = "f" + std::to_string(i) + ".jpg";
            entry->Device = 1;
            entry->Inode = uint64_t(100 - i);
            files.push_back(std::move(entry));
        }
    }
    // The folder's device described as a disk with the flag given.
    void DescribeDevice(const char* Rotational)
    {
        struct stat info {};
        ASSERT_EQ(stat(dir.Path().c_str(), &info), 0);
        sysfs.AddDisk("disk", info.st_dev, Rotational);
    }
};

TEST_F(ReadPlanOnAFolder, SpinningDiskInInodeOrderWithItsQueueInBytes)
{
    DescribeDevice("1");
    EXPECT_EQ(PassStorage(files, sysfs.Root()).Kind, TStorageKind::Rotational);
    // Photos of 50 KB: as many ahead as the most; of 5 MB: as few as the least.
    for (const auto& [size, depth] : {std::pair{int64_t(50000), MaxRotationalDepth},
                                      std::pair{int64_t(5000000), MinRotationalDepth}}) {
        for (auto& entry : files)
            entry->Size = size;
        const TReadPlan plan = PlanReading(files, sysfs.Root());
        EXPECT_EQ(plan.Order, (std::vector<size_t>{3, 2, 1, 0}));
        EXPECT_EQ(plan.Depth, depth) << size;
    }
}

// Reads ahead of a spinning disk come to about RotationalQueueBytes, within
// their bounds; the other kinds have a depth of their own, whatever the files.
TEST(ReadPlan, DepthByKindAndHintedBytes)
{
    const struct {
        TStorageKind Kind;
        uint64_t HintedPerFile;
        size_t Depth;
    } cases[] = {
        {TStorageKind::Rotational, 0, MaxRotationalDepth},
        {TStorageKind::Rotational, 50000, MaxRotationalDepth},
        {TStorageKind::Rotational, 100 * 1024, 20},
        {TStorageKind::Rotational, HintBytes, MinRotationalDepth},
        {TStorageKind::Solid, HintBytes, 32},
        {TStorageKind::Network, 50000, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadDepthFor(c.Kind, c.HintedPerFile), c.Depth) << int(c.Kind) << " " << c.HintedPerFile;
}

TEST_F(ReadPlanOnAFolder, SolidDeviceInListOrder)
{
    DescribeDevice("0");
    const TReadPlan plan = PlanReading(files, sysfs.Root());
    EXPECT_EQ(plan.Order, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(plan.Depth, ReadDepthFor(TStorageKind::Solid, 0));
    // A local folder: small files are read in one call.
    EXPECT_FALSE(PassStorage(files, sysfs.Root()).Network);
    EXPECT_TRUE(plan.ReadsEndOnlyAtTheEnd);
}

// Reading while the search lists: list order at the solid depth, small files
// in one call on a local folder (an empty name names no folder); none on a
// spinning disk named anywhere among the folders, whose order on the disk
// only the whole list gives.
TEST_F(ReadPlanOnAFolder, ReadingAsListedOffASpinningDisk)
{
    DescribeDevice("0");
    const std::optional<TReadPlan> plan = PlanListedReading({"", dir.Path()}, sysfs.Root());
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->Order.empty());
    EXPECT_EQ(plan->Depth, ReadDepthFor(TStorageKind::Solid, 0));
    EXPECT_TRUE(plan->ReadsEndOnlyAtTheEnd);
    EXPECT_FALSE(IsOnNetworkFileSystem(dir.Path()));
}

TEST_F(ReadPlanOnAFolder, NoReadingAsListedOnASpinningDisk)
{
    DescribeDevice("1");
    EXPECT_FALSE(PlanListedReading({dir.Full("gone"), dir.Path()}, sysfs.Root()));
}

TEST_F(ReadPlanOnAFolder, ASpinningDiskAnywhereDecidesThePass)
{
    DescribeDevice("1");
    // A directory that is not there counts as solid; the folder still wins.
    auto elsewhere = std::make_unique<TFileEntry>();
    elsewhere->Path = dir.Full("gone");
    elsewhere->Name = "x.jpg";
    files.insert(files.begin(), std::move(elsewhere));
    EXPECT_EQ(PassStorage(files, sysfs.Root()).Kind, TStorageKind::Rotational);
    EXPECT_EQ(StorageKindOf(dir.Full("gone"), sysfs.Root()), TStorageKind::Solid);
}

} // namespace

namespace {

// The search hands the read plan the places it learnt from its own stat.
TEST(ReadPlan, TheSearchRecordsEachFilesDeviceAndInode)
{
    ScratchDir dir;
    const std::string path = dir.Write("a.jpg");
    const TDirectoryListing listing = TDirectoryLister("*.jpg", false).List(dir.Path(), true, [] { return false; });
    ASSERT_EQ(listing.Files.size(), 1u);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(listing.Files[0]->Device, uint64_t(info.st_dev));
    EXPECT_EQ(listing.Files[0]->Inode, uint64_t(info.st_ino));
}

} // namespace
