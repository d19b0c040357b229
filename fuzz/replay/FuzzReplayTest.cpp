// Runs every committed seed and finding of every fuzz target through the target once, under the
// sanitizers of the test build: one named row per file, so a failing file names itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "support/FuzzSupport.h"

// Each MIRELO_FUZZ_TARGET(name) in the list declares that target's entry point as mireloFuzz_name,
// with the fuzzer entry's signature, so each target can be linked into one test binary.
#define MIRELO_FUZZ_TARGET(name) extern "C" int mireloFuzz_##name(const uint8_t* data, size_t size);
#include "FuzzTargets.inc"
#undef MIRELO_FUZZ_TARGET

namespace {

using Entry = int (*)(const uint8_t* data, size_t size);

struct Target
{
    const char* name;
    Entry entry;
};

// The same list, expanded a second time, gives one row per target, pairing its name as text with
// its entry, in the list's order.
const Target kTargets[] = {
#define MIRELO_FUZZ_TARGET(name) { #name, &mireloFuzz_##name },
#include "FuzzTargets.inc"
#undef MIRELO_FUZZ_TARGET
};

struct ReplayFile
{
    const Target* target;
    QString kind; // "corpus" or "findings"
    QString path; // empty: the target has no seed at all
};

// Rows print as their file, not as bytes.
void PrintTo(const ReplayFile& file, std::ostream* out)
{
    *out << file.target->name << ' ' << (file.path.isEmpty() ? std::string("(no seed)") : file.path.toStdString());
}

// Files are listed corpus first, then findings, each folder sorted by name. Only a corpus file
// sets seeded, so a target with findings but no corpus file still gets the placeholder row.
std::vector<ReplayFile> replayFiles()
{
    std::vector<ReplayFile> files;
    const QDir root(QStringLiteral(MIRELO_FUZZ_DIR));
    for (const Target& target : kTargets) {
        bool seeded = false;
        for (const QString& kind : { QStringLiteral("corpus"), QStringLiteral("findings") }) {
            const QDir folder(root.filePath(kind + QLatin1Char('/') + QLatin1String(target.name)));
            for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
                files.push_back({ &target, kind, file.absoluteFilePath() });
                seeded = seeded || kind == QLatin1String("corpus");
            }
        }
        if (!seeded)
            files.push_back({ &target, QStringLiteral("corpus"), QString() });
    }
    return files;
}

std::string rowName(const ::testing::TestParamInfo<ReplayFile>& info)
{
    QString name = QLatin1String(info.param.target->name) + QLatin1Char('_') + info.param.kind + QLatin1Char('_')
                   + (info.param.path.isEmpty() ? QStringLiteral("none") : QFileInfo(info.param.path).fileName());
    // Every character that is not an ASCII letter or digit becomes '_', since gtest row names take
    // only such characters; for example "records_corpus_seed-1.json" becomes
    // "records_corpus_seed_1_json".
    for (QChar& c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            c = QLatin1Char('_');
    }
    return name.toStdString();
}

class FuzzReplayTest : public ::testing::TestWithParam<ReplayFile>
{
};

} // namespace

TEST_P(FuzzReplayTest, TheTargetTakesTheInput)
{
    const ReplayFile& file = GetParam();
    // The placeholder row fails here, so a target without any corpus seed shows as a failing row.
    ASSERT_FALSE(file.path.isEmpty()) << file.target->name << " has no seed input in fuzz/corpus/" << file.target->name;
    QFile input(file.path);
    ASSERT_TRUE(input.open(QIODevice::ReadOnly)) << file.path.toStdString();
    const QByteArray bytes = input.readAll();
    // The whole file is handed over as one input; each target shown returns 0 whenever it returns.
    EXPECT_EQ(file.target->entry(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
}

// The file list is built once, when the suite is instantiated, so the files are those present when
// the test binary starts.
INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplayTest, ::testing::ValuesIn(replayFiles()), rowName);
