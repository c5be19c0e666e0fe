#include "window/Drives.h"

#include <QTest>

using namespace quv;

class DrivesTest : public QObject {
    Q_OBJECT

private slots:
    void browsableMounts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("mounts");

        QTest::newRow("desktop") << QStringLiteral(
            "sysfs /sys sysfs rw,nosuid,nodev,noexec,relatime 0 0\n"
            "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n"
            "udev /dev devtmpfs rw,nosuid,relatime 0 0\n"
            "devpts /dev/pts devpts rw,nosuid,noexec,relatime 0 0\n"
            "tmpfs /run tmpfs rw,nosuid,nodev,noexec,relatime 0 0\n"
            "/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
            "securityfs /sys/kernel/security securityfs rw 0 0\n"
            "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
            "systemd-1 /proc/sys/fs/binfmt_misc autofs rw 0 0\n"
            "mqueue /dev/mqueue mqueue rw 0 0\n"
            "/dev/nvme0n1p1 /boot/efi vfat rw 0 0\n"
            "/dev/nvme0n1p3 /home ext4 rw 0 0\n"
            "tmpfs /tmp tmpfs rw 0 0\n"
            "tmpfs /run/user/1000 tmpfs rw 0 0\n"
            "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
            "/dev/sdb1 /run/media/user/USB\\040STICK vfat rw 0 0\n"
            "/dev/loop3 /snap/core/123 squashfs ro 0 0\n")
                                  << QStringList{"/", "/boot/efi", "/home", "/run/media/user/USB STICK", "/tmp"};
        QTest::newRow("container") << QStringLiteral(
            "overlay / overlay rw,relatime,lowerdir=/a:/b,upperdir=/c,workdir=/d 0 0\n"
            "proc /proc proc rw 0 0\n"
            "tmpfs /dev tmpfs rw 0 0\n"
            "shm /dev/shm tmpfs rw 0 0\n"
            "/dev/vda1 /work ext4 rw 0 0\n"
            "/dev/vda1 /etc/hosts ext4 rw 0 0\n"
            "overlay /var/lib/docker/overlay2/abc/merged overlay rw 0 0\n"
            "nsfs /run/docker/netns/x nsfs rw 0 0\n")
                                   << QStringList{"/", "/etc/hosts", "/work"};
        QTest::newRow("mounted twice, malformed line") << QStringLiteral(
            "/dev/sda1 / ext4 rw 0 0\n"
            "/dev/sdc1 /mnt/data xfs rw 0 0\n"
            "/dev/sdc1 /mnt/data xfs rw 0 0\n"
            "garbage\n")
                                                       << QStringList{"/", "/mnt/data"};
    }

    void browsableMounts()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, mounts);
        QCOMPARE(BrowsableMounts(table), mounts);
    }

    void mountedDrivesStartWithTheRoot()
    {
        const QStringList drives = MountedDrives();
        QVERIFY(!drives.isEmpty());
        QCOMPARE(drives.front(), QStringLiteral("/"));
    }

    void driveHolding_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");

        QTest::newRow("root itself") << "/" << "/";
        QTest::newRow("on the root drive") << "/usr/share" << "/";
        QTest::newRow("a mount itself") << "/home" << "/home";
        QTest::newRow("inside a mount") << "/home/user/codes" << "/home";
        QTest::newRow("inside a nested mount") << "/home/user/media/x" << "/home/user/media";
        QTest::newRow("a name that only begins like a mount") << "/homework" << "/";
    }

    void driveHolding()
    {
        QFETCH(QString, path);
        QFETCH(QString, drive);
        QCOMPARE(DriveHolding(path, {"/", "/home", "/home/user/media"}), drive);
    }

    void noDriveHoldsARelativePath() { QCOMPARE(DriveHolding("codes/a.txt", {"/home"}), QString()); }
};

QTEST_GUILESS_MAIN(DrivesTest)
#include "DrivesTest.moc"
