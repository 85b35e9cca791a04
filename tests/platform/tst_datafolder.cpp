// The data folder: the application folder when it can be written, else the
// user's own, which receives the shipped dictionaries on the first start.

#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permissions stop no write of the superuser.
bool runningAsRoot() { return ::geteuid() == 0; }

// Takes the write permission of a folder away for the length of a test; for
// a user whom permissions do not stop (root), the immutable flag of the file
// system does it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(path), old_(QFile::permissions(path))
    {
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (runningAsRoot())
            immutable_ = setImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (immutable_)
            setImmutable(false);
        QFile::setPermissions(path_, old_);
    }
    bool binds() const { return !runningAsRoot() || immutable_; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = false;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString path_;
    QFileDevice::Permissions old_;
    bool immutable_ = false;
};

} // namespace

class DataFolderTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("writable application folder") << true << "/app";
        QTest::newRow("read-only application folder") << false << "/home/u/.local/share/lexara";
    }

    void choice()
    {
        QFETCH(bool, writable);
        QFETCH(QString, chosen);
        QStringList asked;
        const auto check = [&](const QString& folder) {
            asked.append(folder);
            return writable;
        };
        QCOMPARE(platform::chooseDataFolder(QStringLiteral("/app"), QStringLiteral("/home/u/.local/share/lexara"), check),
                 chosen);
        QCOMPARE(asked, QStringList{QStringLiteral("/app")});
    }

    void writableCheckTriesTheFolder()
    {
        QTemporaryDir dir;
        QVERIFY(platform::canCreateFilesIn(dir.path()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(!platform::canCreateFilesIn(dir.path() + QStringLiteral("/missing")));
        writeFile(dir.path() + QStringLiteral("/file"), "x");
        QVERIFY(!platform::canCreateFilesIn(dir.path() + QStringLiteral("/file")));
    }

    void readOnlyApplicationFolderSendsDataToTheUser()
    {
        QTemporaryDir app;
        const ReadOnlyFolder readOnly(app.path());
        if (!readOnly.binds())
            QSKIP("neither permissions nor the immutable flag stop this user writing (the injected check is tested in choice)");
        QVERIFY(!platform::canCreateFilesIn(app.path()));
        QCOMPARE(platform::chooseDataFolder(app.path(), QStringLiteral("/user")), QStringLiteral("/user"));
    }

    void userFolderFollowsXdgDataHome()
    {
        const QByteArray old = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", "/tmp/lexara-xdg-test");
        const QString withVariable = platform::userDataFolder();
        qunsetenv("XDG_DATA_HOME");
        const QString without = platform::userDataFolder();
        if (!old.isNull())
            qputenv("XDG_DATA_HOME", old);
        QCOMPARE(withVariable, QStringLiteral("/tmp/lexara-xdg-test/lexara"));
        QCOMPARE(without, QDir::homePath() + QStringLiteral("/.local/share/lexara"));
    }

    void firstStartCopiesTheShippedDictionaries()
    {
        QTemporaryDir app;
        QTemporaryDir home;
        writeFile(app.filePath(QStringLiteral("data/EnCz.mdb")), "english");
        writeFile(app.filePath(QStringLiteral("data/FrCz.mdb")), "french");
        writeFile(app.filePath(QStringLiteral("data/notes.txt")), "not a dictionary");
        QFile::setPermissions(app.filePath(QStringLiteral("data/FrCz.mdb")), QFileDevice::ReadOwner | QFileDevice::ReadOther);
        const QString user = home.filePath(QStringLiteral("share/lexara"));

        const platform::DataFolderSetup first = platform::prepareDataFolder(app.path(), user);
        QCOMPARE(first.failures, QStringList());
        QCOMPARE(first.copied, (QStringList{QStringLiteral("EnCz.mdb"), QStringLiteral("FrCz.mdb")}));
        QCOMPARE(readFile(user + QStringLiteral("/data/EnCz.mdb")), QByteArray("english"));
        QCOMPARE(readFile(user + QStringLiteral("/data/FrCz.mdb")), QByteArray("french"));
        QVERIFY(!QFile::exists(user + QStringLiteral("/data/notes.txt")));
        QVERIFY(!QFile::exists(user + QStringLiteral("/data/FrCz.mdb.part")));
        // A shipped file that only may be read still gives the user a copy to edit.
        QVERIFY(QFile::permissions(user + QStringLiteral("/data/FrCz.mdb")) & QFileDevice::WriteOwner);

        // The user's edits stay; a dictionary shipped later is added.
        writeFile(user + QStringLiteral("/data/EnCz.mdb"), "edited");
        writeFile(app.filePath(QStringLiteral("data/DeCz.mdb")), "german");
        const platform::DataFolderSetup second = platform::prepareDataFolder(app.path(), user);
        QCOMPARE(second.copied, QStringList{QStringLiteral("DeCz.mdb")});
        QCOMPARE(readFile(user + QStringLiteral("/data/EnCz.mdb")), QByteArray("edited"));
        // The application folder is read, never written.
        QCOMPARE(QDir(app.filePath(QStringLiteral("data"))).entryList(QDir::Files).size(), 4);
        QVERIFY(!QFile::exists(app.filePath(QStringLiteral("Quorvi.ini"))));
    }

    void noShippedDictionariesGiveAnEmptyDataFolder()
    {
        QTemporaryDir app;
        QTemporaryDir home;
        const platform::DataFolderSetup setup = platform::prepareDataFolder(app.path(), home.filePath(QStringLiteral("lexara")));
        QCOMPARE(setup.failures, QStringList());
        QVERIFY(setup.copied.isEmpty());
        QVERIFY(QFileInfo(home.filePath(QStringLiteral("lexara/data"))).isDir());
    }

    void sameFolderIsLeftAlone()
    {
        QTemporaryDir app;
        writeFile(app.filePath(QStringLiteral("data/EnCz.mdb")), "english");
        const platform::DataFolderSetup setup = platform::prepareDataFolder(app.path(), app.path() + QStringLiteral("/"));
        QVERIFY(setup.copied.isEmpty());
        QCOMPARE(setup.failures, QStringList());
        QCOMPARE(QDir(app.filePath(QStringLiteral("data"))).entryList(QDir::Files), QStringList{QStringLiteral("EnCz.mdb")});
    }

    void folderThatCannotBeMadeIsReported()
    {
        QTemporaryDir app;
        QTemporaryDir home;
        writeFile(app.filePath(QStringLiteral("data/EnCz.mdb")), "english");
        writeFile(home.filePath(QStringLiteral("lexara")), "a file where the folder should be");
        const platform::DataFolderSetup setup = platform::prepareDataFolder(app.path(), home.filePath(QStringLiteral("lexara")));
        QVERIFY(setup.copied.isEmpty());
        QCOMPARE(setup.failures.size(), 1);
        QVERIFY2(setup.failures[0].startsWith(QStringLiteral("cannot make the folder")), qPrintable(setup.failures[0]));
    }
};

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
