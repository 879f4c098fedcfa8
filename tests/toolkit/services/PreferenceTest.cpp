/*
 * Tests CCPreferenceManager and CCIntPreference against a real PreferenceStore file kept in a
 * fresh config folder for each test. TestPrefs records every change it is told about, and the
 * fixture reads and writes the store directly to set up or inspect stored bytes. The tests cover:
 * first-run defaults and when they are written; announcements to every manager in the list that
 * holds the same id; saving versus changing only in memory; how stored bytes are parsed and
 * clamped; corrupted files; other processes sharing the store; and a store lock held by someone
 * else. Values are stored as decimal text followed by a NUL.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileDescriptor.h"
#include "platform/PreferenceStore.h"
#include "tests/support/ChildWithDeadline.h"
#include "tests/support/FileReplacements.h"
#include "toolkit/services/CCIntPreference.h"
#include "toolkit/services/CCPreferenceManager.h"
#include "toolkit/services/CCPreferenceManagerList.h"

namespace fs = std::filesystem;

namespace
{
// Used as the app id for both the managers and the direct store, so both reach the same file.
constexpr const char* APP_ID = "com.Quobra.Rq5 velvanethAU";

// A manager whose CreatePreferences adds ids 446 and 444, both defaulting to 0. Each change it
// hears is recorded twice: as the pointer it was told with and as that preference's value at that
// moment.
class TestPrefs : public CCPreferenceManager
{
public:
    explicit TestPrefs(const char* appId = APP_ID) : CCPreferenceManager(appId, nullptr) {}
    void CreatePreferences() override
    {
        Add(new CCIntPreference(446, "Topmost", this, 0, 0));
        Add(new CCIntPreference(444, "Pot Control", this, 0, 0));
    }
    void OnPreferenceChanged(CCPreference* changed) override
    {
        heard.push_back(changed);
        values.push_back(changed->GetInt());
    }
    // Expects the id to be present, since Find's result is used without a check.
    i32 Value(u16 id) const { return Find(id)->GetInt(); }

    std::vector<CCPreference*> heard;
    std::vector<i32> values;
};

class PreferenceTest : public ::testing::Test
{
protected:
    // Pointing XDG_CONFIG_HOME at a new temporary folder gives each test an empty store. The
    // manager list is created fresh so managers from earlier tests cannot be told of changes.
    void SetUp() override
    {
        char tmpl[] = "/tmp/rq5-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
        CCPreferenceManagerList::Create();
    }
    void TearDown() override
    {
        CCPreferenceManagerList::Free();
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root);
    }

    // Opens the store as another editor would, bypassing every manager.
    PreferenceStore Store() const { return PreferenceStore(APP_ID); }
    void Stored(const char* key, const std::string& bytes) const
    {
        ASSERT_TRUE(Store().Write(key, PreferenceStore::Bytes(bytes.begin(), bytes.end())));
    }
    std::string StoredBytes(const char* key) const
    {
        const auto b = Store().Read(key);
        // The marker text stands for a key with nothing stored, which no stored value in these
        // tests equals.
        return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
    }
    static std::string FileText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string root;
};
}

TEST_F(PreferenceTest, AFirstRunStoresTheDefaultAndTellsItsOwnManagerOnce)
{
    // This manager holds no preferences, so it must hear nothing even though it sits in the same
    // list.
    TestPrefs other;
    TestPrefs prefs;
    prefs.Add(new CCIntPreference(446, "Topmost", &prefs, 0, 0));
    EXPECT_EQ(StoredBytes("Topmost"), std::string("0\0", 2));
    ASSERT_EQ(prefs.heard.size(), 1u);
    EXPECT_EQ(prefs.heard[0], prefs.Find(446));
    EXPECT_TRUE(other.heard.empty());
}

TEST_F(PreferenceTest, AddAllLoadsAndAnnouncesInOrderAndStoresTheMissingDefaultsInOneWrite)
{
    Stored("Pot Control", std::string("1\0", 2));
    // FileReplacements counts each time the store file is replaced, which is how the single write
    // is checked.
    FileReplacements writes(Store().FilePath());
    TestPrefs prefs;
    EXPECT_TRUE(prefs.AddAll({new CCIntPreference(446, "Topmost", &prefs, 0, 0),
                              new CCIntPreference(444, "Pot Control", &prefs, 0, 0),
                              new CCIntPreference(445, "Display Notes", &prefs, 3, 0)}));
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(StoredBytes("Topmost"), std::string("0\0", 2));
    EXPECT_EQ(StoredBytes("Pot Control"), std::string("1\0", 2));
    EXPECT_EQ(StoredBytes("Display Notes"), std::string("3\0", 2));
    // Preferences are announced in the order given, with the stored 1 used for Pot Control in
    // place of its default.
    EXPECT_EQ(prefs.values, (std::vector<i32>{0, 1, 3}));
    ASSERT_EQ(prefs.heard.size(), 3u);
    EXPECT_EQ(prefs.heard[0], prefs.Find(446));
    EXPECT_EQ(prefs.heard[2], prefs.Find(445));
}

TEST_F(PreferenceTest, AValueSavedWhileAddAllLoadsIsNotOverwrittenByItsDefault)
{
    class SavingPrefs : public TestPrefs
    {
    public:
        void OnPreferenceChanged(CCPreference* changed) override
        {
            TestPrefs::OnPreferenceChanged(changed);
            if (changed->id == 446 && !saved)
            {
                saved = true;
                // Saving from inside the announcement happens while AddAll is still loading. The
                // flag stops the repeat announcement that SetInt triggers from saving again.
                SetInt(446, 1, true);
            }
        }
        bool saved = false;
    };
    SavingPrefs prefs;
    EXPECT_TRUE(prefs.AddAll({new CCIntPreference(446, "Topmost", &prefs, 0, 0),
                              new CCIntPreference(444, "Pot Control", &prefs, 0, 0)}));
    EXPECT_EQ(StoredBytes("Topmost"), std::string("1\0", 2));
    EXPECT_EQ(StoredBytes("Pot Control"), std::string("0\0", 2));
}

TEST_F(PreferenceTest, ADefaultDoesNotReplaceAValueAnotherEditorStoredAfterItWasFoundMissing)
{
    // Another editor stores its choice between this one's read and its write of the default.
    class RacedPreference : public CCIntPreference
    {
    public:
        RacedPreference(CCPreferenceManager* manager, const std::string& appId)
            : CCIntPreference(446, "Topmost", manager, 0, 0), appId(appId)
        {
        }
        // The first GetString call writes 1 into the store. This is where the manager has already
        // found the key missing and is about to store the default, so the default must give way.
        const char* GetString() override
        {
            if (!raced)
            {
                raced = true;
                PreferenceStore(appId).Write("Topmost", PreferenceStore::Bytes{'1', 0});
            }
            return CCIntPreference::GetString();
        }

    private:
        std::string appId;
        bool raced = false;
    };
    for (const bool together : {false, true})
    {
        SCOPED_TRACE(together ? "added with AddAll" : "added with Add");
        // Emptying the folder gives each pass a fresh store.
        fs::remove_all(root);
        TestPrefs prefs;
        auto* raced = new RacedPreference(&prefs, APP_ID);
        auto* other = new CCIntPreference(444, "Pot Control", &prefs, 2, 0);
        if (together)
            EXPECT_TRUE(prefs.AddAll({raced, other}));
        else
            EXPECT_TRUE(prefs.Add(raced) && prefs.Add(other));

        EXPECT_EQ(StoredBytes("Topmost"), std::string("1\0", 2));
        EXPECT_EQ(StoredBytes("Pot Control"), std::string("2\0", 2));
        // The file holds one key=value line per key, with the value's bytes written as two hex
        // digits each, NUL included.
        EXPECT_EQ(FileText(Store().FilePath()), "Topmost=3100\nPot Control=3200\n");
    }
}

TEST_F(PreferenceTest, AStoredValueIsAnnouncedToEveryManagerHoldingItsId)
{
    Stored("Topmost", std::string("1\0", 2));
    TestPrefs first;
    // The first manager makes its own copy of id 446 before the second manager adds one.
    first.CreatePreferences();
    TestPrefs second;
    second.Add(new CCIntPreference(446, "Topmost", &second, 0, 0));

    EXPECT_EQ(second.Value(446), 1);
    ASSERT_FALSE(first.heard.empty());
    // The first manager's copy also takes the stored value, as the next check shows.
    EXPECT_EQ(first.heard.back(), second.Find(446)) << "told with the changed preference, not its own copy";
    EXPECT_EQ(first.Value(446), 1);
}

TEST_F(PreferenceTest, ASavedValueIsLoadedByTheNextRunAndAnUnsavedOneIsNot)
{
    {
        TestPrefs prefs;
        prefs.CreatePreferences();
        // Saving with true writes to the store; the false call below changes only memory, yet is
        // still announced, once with 7; an unknown id returns false.
        EXPECT_TRUE(prefs.SetInt(444, 5, true));
        prefs.values.clear();
        EXPECT_TRUE(prefs.SetInt(446, 7, false));
        EXPECT_EQ(prefs.values, std::vector<i32>{7});
        EXPECT_FALSE(prefs.SetInt(999, 1, true));
    }
    TestPrefs next;
    next.CreatePreferences();
    EXPECT_EQ(next.Value(444), 5);
    EXPECT_EQ(next.Value(446), 0);
}

TEST_F(PreferenceTest, TwoManagersSharingAnIdStayEqualWhicheverChangesIt)
{
    TestPrefs a;
    a.CreatePreferences();
    TestPrefs b;
    b.CreatePreferences();
    a.heard.clear();
    b.heard.clear();
    // Both managers hold 444, so each is told once, with b's preference, and both copies end at 3.
    b.SetInt(444, 3, true);
    EXPECT_EQ(a.Value(444), 3);
    EXPECT_EQ(b.Value(444), 3);
    ASSERT_EQ(a.heard.size(), 1u);
    ASSERT_EQ(b.heard.size(), 1u);
    EXPECT_EQ(a.heard[0], b.Find(444));
    EXPECT_EQ(b.heard[0], b.Find(444));
}

TEST_F(PreferenceTest, NegativeValuesAreStoredAsSignedDecimalTextWithItsNul)
{
    {
        TestPrefs prefs;
        prefs.CreatePreferences();
        // The values are stored as text with a minus sign: -3 becomes the three bytes '-', '3',
        // NUL.
        prefs.SetInt(446, -3, true);
        prefs.SetInt(444, -12, true);
    }
    EXPECT_EQ(StoredBytes("Topmost"), std::string("-3\0", 3));
    EXPECT_EQ(StoredBytes("Pot Control"), std::string("-12\0", 4));
    EXPECT_EQ(FileText(Store().FilePath()), "Topmost=2d3300\nPot Control=2d313200\n");
    TestPrefs next;
    next.CreatePreferences();
    EXPECT_EQ(next.Value(446), -3);
}

TEST_F(PreferenceTest, BadStoredValuesLoadSafely)
{
    // Each case stores raw bytes for Topmost, adds the preference with a default of 4, and gives
    // the value it should load.
    struct Case
    {
        std::string bytes;
        i32 expected;
    } cases[] = {
        {std::string("1", 1), 1},
        {std::string(100, '1'), INT_MAX},
        {"7" + std::string(99, 'x'), 7},
        {std::string(63, ' ') + "12345", 1},
        {std::string(62, ' ') + "9", 9},
        {std::string("99999999999\0", 12), INT_MAX},
        {std::string("-99999999999\0", 13), INT_MIN},
        {std::string("2147483647\0", 11), INT_MAX},
        {std::string("-2147483648\0", 12), INT_MIN},
        {std::string("abc\0", 4), 0},
        {std::string("12abc\0", 6), 12},
        {std::string("\0" "5", 2), 0},
        {std::string(), 0},
        {std::string(5000, '\xff'), 0},
    };
    for (const auto& c : cases)
    {
        Stored("Topmost", c.bytes);
        TestPrefs prefs;
        prefs.Add(new CCIntPreference(446, "Topmost", &prefs, 4, 0));
        EXPECT_EQ(prefs.Value(446), c.expected) << c.bytes.size() << " bytes: " << c.bytes.substr(0, 20);
        // Loading a stored value, even one that parses badly, leaves its bytes as they were.
        EXPECT_EQ(StoredBytes("Topmost"), c.bytes) << "a stored value is not rewritten by loading it";
    }
}

TEST_F(PreferenceTest, ACorruptedFileLoadsAsDefaultsAndIsKeptAsideWhenAnotherKeyIsSaved)
{
    fs::create_directories(fs::path(Store().FilePath()).parent_path());
    // The file contains bytes that cannot be read as the store's text, so Topmost counts as
    // missing and takes its default of 1.
    const std::string corrupted = "Topmost=3\x01\xff\n\x7f\x45LF\x02\x01\n";
    std::ofstream(Store().FilePath(), std::ios::binary) << corrupted;

    TestPrefs prefs;
    prefs.Add(new CCIntPreference(446, "Topmost", &prefs, 1, 0));
    EXPECT_EQ(prefs.Value(446), 1);
    EXPECT_EQ(StoredBytes("Topmost"), std::string("1\0", 2));

    prefs.Add(new CCIntPreference(444, "Pot Control", &prefs, 0, 0));
    prefs.SetInt(444, 2, true);
    // By the time another key is saved, the original bytes have been kept in a file with the
    // suffix .unreadable-1. The main file then holds only the two valid lines.
    EXPECT_EQ(FileText(Store().FilePath() + ".unreadable-1"), corrupted);
    EXPECT_EQ(FileText(Store().FilePath()), "Topmost=3100\nPot Control=3200\n");
}

TEST_F(PreferenceTest, APreferenceSetByOneProcessIsReadByAnother)
{
    // The child writes through its own manager and leaves with _exit, which skips atexit handlers
    // and static destructors, so the parent's test state is untouched. Its exit status reports
    // whether both saves succeeded.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        TestPrefs writer;
        writer.CreatePreferences();
        const bool ok = writer.SetInt(444, 42, true) && writer.SetInt(446, 1, true);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    TestPrefs reader;
    reader.CreatePreferences();
    EXPECT_EQ(reader.Value(444), 42);
    EXPECT_EQ(reader.Value(446), 1);
}

TEST_F(PreferenceTest, LoadAllRereadsTheStoreAndTellsOnlyThisManager)
{
    TestPrefs a;
    a.CreatePreferences();
    TestPrefs b;
    b.CreatePreferences();
    Stored("Pot Control", std::string("8\0", 2));
    a.heard.clear();
    b.heard.clear();
    // After LoadAll, b hears four announcements for its two preferences, and a's copy of 444 also
    // picks up the 8.
    b.LoadAll();
    EXPECT_EQ(b.Value(444), 8);
    EXPECT_EQ(a.Value(444), 8) << "each load announces to every manager";
    EXPECT_EQ(b.heard.size(), 4u);
}

TEST_F(PreferenceTest, AKeyLongerThanItsBufferIsCutNotOverrun)
{
    const std::string longKey(100, 'k');
    TestPrefs prefs;
    auto* pref = new CCIntPreference(1, longKey.c_str(), &prefs, 0, 0);
    // The key is cut to CCPREF_KEY_SIZE minus one characters, leaving room for the NUL, and the
    // shortened key is the one stored.
    EXPECT_EQ(std::string(pref->key), std::string(CCPREF_KEY_SIZE - 1, 'k'));
    prefs.Add(pref);
    EXPECT_EQ(StoredBytes(pref->key), std::string("0\0", 2));
}

TEST_F(PreferenceTest, AManagerDestroyedLeavesTheListAndNobodyIsToldWithoutAList)
{
    auto gone = std::make_unique<TestPrefs>();
    EXPECT_TRUE(CCPreferenceManagerList::Contains(gone.get()));
    // A destroyed manager is taken out of the list.
    gone.reset();
    EXPECT_TRUE(CCPreferenceManagerList::Members().empty());

    TestPrefs prefs;
    prefs.CreatePreferences();
    // After the list is freed, SetInt still saves and updates the value but tells no manager, not
    // even its own.
    CCPreferenceManagerList::Free();
    prefs.heard.clear();
    EXPECT_TRUE(prefs.SetInt(444, 3, true));
    EXPECT_TRUE(prefs.heard.empty());
    EXPECT_EQ(prefs.Value(444), 3);
}

TEST_F(PreferenceTest, AHeldStoreLockStallsNoLoadingAndASaveThatCannotTakeItReportsFailure)
{
    Stored("Topmost", std::string("1\0", 2));
    {
        // Another editor, stopped in the middle of a save, holds the lock.
        const FileDescriptor held(::open((Store().FilePath() + ".lock").c_str(), O_RDWR | O_CLOEXEC));
        // The exclusive flock on the store's lock file is held by this process until the
        // descriptor is closed at the end of the block. The forked child must therefore work
        // against a lock it cannot take.
        ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            TestPrefs prefs;
            // In the child, loading the stored 1 succeeds, while storing the missing default
            // fails. Both values are still announced, and a save that fails keeps the new value in
            // memory and announces it.
            const bool storedLoaded = prefs.Add(new CCIntPreference(446, "Topmost", &prefs, 0, 0));
            const bool defaultSaved = prefs.Add(new CCIntPreference(444, "Pot Control", &prefs, 0, 0));
            const bool announced = prefs.values == std::vector<i32>{1, 0};
            const bool changeSaved = prefs.SetInt(444, 2, true);
            const bool changeKept = prefs.Value(444) == 2 && prefs.values.back() == 2;
            ::_exit(storedLoaded && !defaultSaved && announced && !changeSaved && changeKept ? 0 : 1);
        }
        // The child must exit with status 0 before the deadline, so a load that waits on the lock
        // fails the test rather than hanging it.
        EXPECT_EQ(WaitWithDeadline(pid, 30), 0);
    }
    // Nothing was written while the lock was held, so Pot Control is still absent from the store.
    EXPECT_EQ(StoredBytes("Pot Control"), "<missing>");
}
