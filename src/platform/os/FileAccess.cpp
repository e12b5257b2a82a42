/*
 * Gives one file the owner, group and mode of another, the model, tells beforehand whether this
 * user could do so, and words the refusal for the user. The functions pass a FileAccess between
 * them, in which owner, group and modeBits are set for what could not be given, not for what was.
 * Apart from that, takeFolderOwner hands a file over to the owner of its folder when the program
 * runs as root.
 */
#include "platform/os/FileAccess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "platform/text/Particle.h"

namespace os {

// The name is copied at once, since the next lookup may overwrite the storage it points to. A user
// without an entry is shown by number, such as 1003.
QString userName(uid_t uid) {
    if (const passwd* p = ::getpwuid(uid)) return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

QString groupName(gid_t gid) {
    if (const group* g = ::getgrgid(gid)) return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

namespace {

// Reads what the model has, never through a link; false (and a.missing) where it cannot.
bool readModel(const QString& model, struct stat& want, FileAccess& a) {
    // O_NONBLOCK keeps the open from waiting when the path is a named pipe.
    const int fd = ::open(QFile::encodeName(model).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    const bool have = fd >= 0 && ::fstat(fd, &want) == 0;
    if (fd >= 0) ::close(fd);
    if (!have) {
        a.missing = true;
        return false;
    }
    a.uid = want.st_uid;
    a.gid = want.st_gid;
    // The mask drops the file type: 0100640 becomes 0640.
    a.mode = want.st_mode & 07777;
    return true;
}

}  // namespace

// Works on one open descriptor, so that the checks and the changes meet the same file. Nothing is
// undone on a partial failure: a group already given stays given when the mode is refused.
FileAccess giveAccessOf(const QString& file, const QString& model) {
    FileAccess a;
    struct stat want {};
    if (!readModel(model, want, a)) return a;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat have {};
    if (fd < 0 || ::fstat(fd, &have) != 0) {
        if (fd >= 0) ::close(fd);
        a.missing = true;
        return a;
    }
    // What already matches needs no change of owner, so a user without privileges can succeed on
    // his own files.
    bool owner = have.st_uid == want.st_uid;
    bool grouped = have.st_gid == want.st_gid;
    if (!owner || !grouped) {
        // Only a privileged process may give a file away. When the call for both is refused, the
        // group is tried alone; an owner of -1 leaves the owner as it is.
        if (::fchown(fd, want.st_uid, want.st_gid) == 0)
            owner = grouped = true;
        else if (!grouped && ::fchown(fd, uid_t(-1), want.st_gid) == 0)
            grouped = true;
    }
    // After the owner and the group: a change of either may clear the set-id bits.
    bool mode = ::fchmod(fd, want.st_mode & 07777) == 0;
    // Read back because fchmod can succeed and still drop the set-group-id bit, when the caller is
    // not in the file's group.
    if (mode) {
        struct stat now {};
        mode = ::fstat(fd, &now) == 0 && (now.st_mode & 07777) == (want.st_mode & 07777);
    }
    ::close(fd);
    a.owner = !owner;
    a.group = !grouped;
    a.modeBits = !mode;
    a.done = owner && grouped && mode;
    return a;
}

// Changes nothing and looks only at the model, so modeBits is left alone here.
FileAccess accessGivable(const QString& model) {
    FileAccess a;
    struct stat want {};
    if (!readModel(model, want, a)) return a;
    if (::geteuid() == 0) {
        a.done = true;
        return a;
    }
    // Another user gives his own file any mode, and a group only of his own.
    a.owner = want.st_uid != ::geteuid();
    // The effective group is compared first, since getgroups need not list it.
    bool member = want.st_gid == ::getegid();
    if (!member) {
        // The first call gives the count. If it fails, or the second call returns another number,
        // the user counts as no member.
        const int n = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(std::max(n, 0));
        if (n > 0 && ::getgroups(n, groups.data()) == n)
            member = std::find(groups.begin(), groups.end(), want.st_gid) != groups.end();
    }
    a.group = !member;
    a.done = !a.owner && !a.group;
    return a;
}

// For a user other than root there is nothing to hand over, and that counts as success.
bool takeFolderOwner(const QString& path) {
    if (::geteuid() != 0) return true;
    const QByteArray name = QFile::encodeName(path);
    QByteArray folder = name;
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    // "/data/db/x" gives "/data/db", "/x" gives "/", and a bare "x" gives ".".
    const qsizetype slash = folder.lastIndexOf('/');
    folder = slash > 0 ? folder.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    struct stat parent {};
    if (::stat(folder.constData(), &parent) != 0) return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // A file that already has the folder's owner and group is done without a change.
    const bool done =
        ::fstat(fd, &st) == 0 && ((st.st_uid == parent.st_uid && st.st_gid == parent.st_gid) ||
                                  ::fchown(fd, parent.st_uid, parent.st_gid) == 0);
    ::close(fd);
    return done;
}

// Empty when all was given. An owner that cannot be given ends the text early: the run as root it
// advises can set the group and the mode too.
QString accessRefusal(const FileAccess& a, const QString& fileWhat, const QString& program) {
    if (a.done) return {};
    if (a.missing)
        return QStringLiteral("%1의 소유자, 그룹과 권한을 확인하거나 바꿀 수 없습니다.")
            .arg(fileWhat);
    const QString me = userName(::geteuid());
    QStringList lines;
    if (a.owner) {
        lines << QStringLiteral(
                     "현재 데이터 파일의 소유자(%1)를 %2에 줄 수 없습니다: 다른 사용자의 "
                     "소유로는 관리자(root)만 바꿀 수 있습니다.")
                     .arg(userName(a.uid), fileWhat)
              << QStringLiteral(
                     "관리자 권한으로, 이 사용자의 설정(User.ini)으로 다시 실행하십시오:") +
                     QStringLiteral("\n    sudo %1").arg(program);
        return lines.join(u'\n');
    }
    if (a.group) {
        const QString group = groupName(a.gid);
        lines << QStringLiteral(
                     "현재 데이터 파일의 그룹(%1)을 %2에 줄 수 없습니다: 사용자 %3 %4 "
                     "그룹에 속하지 않습니다.")
                     .arg(group, fileWhat, text::withParticle(me, text::Particle::Subject), group)
              << QStringLiteral(
                     "관리자가 다음 명령을 실행한 뒤, 이 사용자가 다시 로그인하여 시도하십시오:")
              << QStringLiteral("    sudo usermod -a -G %1 %2").arg(group, me);
    }
    // The mode is shown in octal with four digits, 0640 rather than 416.
    if (a.modeBits)
        lines << QStringLiteral("현재 데이터 파일의 권한(%1)을 %2에 줄 수 없습니다.")
                     .arg(QString::number(a.mode, 8).rightJustified(4, u'0'), fileWhat);
    return lines.join(u'\n');
}

}  // namespace os
