/*
 * Turns the platform's mounted file systems into the window's drive list. On Windows these are
 * Qt's drive roots as they stand. Elsewhere the mount points are parsed from /proc/self/mounts,
 * filtered to those that hold user files, sorted with the root first, and kept only if they are
 * directories. IsUnder is the path-prefix test behind both the filter and DriveHolding. It matches
 * whole path components, so /run holds /run/media but not /runner.
 */
#include "window/Drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace quv {
namespace {

// File systems that hold no user files, whatever their mount point.
const QSet<QString> PseudoTypes = {
    QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("bpf"),
    QStringLiteral("cgroup"),     QStringLiteral("cgroup2"),     QStringLiteral("configfs"),
    QStringLiteral("debugfs"),    QStringLiteral("devpts"),      QStringLiteral("devtmpfs"),
    QStringLiteral("efivarfs"),   QStringLiteral("fusectl"),     QStringLiteral("hugetlbfs"),
    QStringLiteral("mqueue"),     QStringLiteral("nsfs"),        QStringLiteral("proc"),
    QStringLiteral("pstore"),     QStringLiteral("rpc_pipefs"),  QStringLiteral("securityfs"),
    QStringLiteral("selinuxfs"),  QStringLiteral("sysfs"),       QStringLiteral("tracefs"),
    QStringLiteral("fuse.gvfsd-fuse"), QStringLiteral("fuse.portal"),
};

bool IsUnder(const QString& path, const QString& directory)
{
    // Example: "/mnt/data" is under "/mnt" through the prefix "/mnt/", while "/mnts" is not; for
    // "/" no second separator is added, so every absolute path is under the root.
    return path == directory || path.startsWith(directory.endsWith(u'/') ? directory : directory + u'/');
}

// The mount table writes space, tab, newline and backslash as octal escapes.
QString Unescape(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs three characters after the backslash, so i + 3 must still be an index; a
        // backslash closer to the end is copied as it stands.
        if (field[i] == u'\\' && i + 3 < field.size()) {
            bool ok = false;
            // Example: "\040" reads as octal 40, which is 32, a space, and the three digits are
            // then skipped. Characters that do not parse as octal leave the backslash as a plain
            // character.
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                text += QChar(code);
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

bool IsBrowsable(const QString& mountPoint, const QString& type)
{
    if (PseudoTypes.contains(type)) {
        return false;
    }
    // Each root is tested with IsUnder, so the root itself and everything mounted below it are
    // dropped.
    for (const char* plumbing : {"/proc", "/sys", "/dev", "/snap", "/var/lib/docker", "/var/lib/containers"}) {
        if (IsUnder(mountPoint, QString::fromLatin1(plumbing))) {
            return false;
        }
    }
    // Removable media do appear under /run/media; the tmpfs mounts there are the system's.
    if (type == u"tmpfs" && IsUnder(mountPoint, QStringLiteral("/run"))) {
        return false;
    }
    // Overlay and squashfs mounts count only when they are the root itself, as in a container.
    if ((type == u"overlay" || type == u"squashfs") && mountPoint != u"/") {
        return false;
    }
    return true;
}

}  // namespace

QStringList BrowsableMounts(const QString& mountTable)
{
    QStringList mounts;
    const QStringList lines = mountTable.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        // fields[1] is the mount point and fields[2] the type; a line with fewer than three fields
        // is skipped.
        if (fields.size() < 3) {
            continue;
        }
        const QString mountPoint = Unescape(fields[1]);
        // Relative or empty mount points are dropped. A mount point listed twice is kept once, at
        // its first appearance.
        if (mountPoint.startsWith(u'/') && IsBrowsable(mountPoint, fields[2]) && !mounts.contains(mountPoint)) {
            mounts += mountPoint;
        }
    }
    std::sort(mounts.begin(), mounts.end(), [](const QString& a, const QString& b) {
        // The root sorts before everything else; the rest follow plain QString order, so "/home"
        // comes before "/mnt".
        if ((a == u"/") != (b == u"/")) {
            return a == u"/";
        }
        return a < b;
    });
    return mounts;
}

QStringList MountedDrives()
{
#ifdef Q_OS_WIN
    QStringList drives;
    for (const QFileInfo& drive : QDir::drives()) {
        drives += drive.absolutePath();
    }
    return drives;
#else
    QFile table(QStringLiteral("/proc/self/mounts"));
    QStringList drives;
    // When the table cannot be opened, the list ends up holding the root alone.
    if (table.open(QIODevice::ReadOnly)) {
        // Bind mounts of single files (containers do this for /etc/hosts) are no drives.
        for (const QString& mount : BrowsableMounts(QString::fromUtf8(table.readAll()))) {
            if (QFileInfo(mount).isDir()) {
                drives += mount;
            }
        }
    }
    // The root is added even when the table lacks it or it failed the directory check, so off
    // Windows the list is never empty.
    if (!drives.contains(QStringLiteral("/"))) {
        drives.prepend(QStringLiteral("/"));
    }
    return drives;
#endif
}

QString DriveHolding(const QString& path, const QStringList& drives)
{
    QString holder;
    for (const QString& drive : drives) {
        // The longest matching drive is the deepest. For "/mnt/usb/a" with drives "/" and
        // "/mnt/usb", both match and "/mnt/usb" wins. On a tie in length the earlier drive stays,
        // and with no match the result is empty.
        if (IsUnder(path, drive) && drive.size() > holder.size()) {
            holder = drive;
        }
    }
    return holder;
}

}  // namespace quv
