#pragma once
// The drives the window offers: on Windows the drive letters, elsewhere the
// mounted file systems a user would browse.

#include <QString>
#include <QStringList>

namespace quv {

// The mount points of a mount table (the text of /proc/self/mounts) that hold
// a user's files: the root first, then the others in order of their paths.
// Kernel and container plumbing (proc, sysfs, cgroup, devpts, tmpfs under
// /run, overlay layers other than the root, ...) is left out.
QStringList BrowsableMounts(const QString& mountTable);

// This machine's drives, each a path that a directory can be shown at.
QStringList MountedDrives();

// The drive among `drives` that holds `path` (the deepest one), or an empty
// string when none does.
QString DriveHolding(const QString& path, const QStringList& drives);

}  // namespace quv
