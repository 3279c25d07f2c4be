// The backup and tuning proposal files: exact content for a small and an empty snapshot, names,
// and where they go.

#include "integrations/local_backup.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/json_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zorvane::integrations {
namespace {

using store::Json;

// 2026-05-08 14:03:55 local time plus `micros` microseconds.
store::TimePoint localTime(long micros) {
  // The fields follow std::mktime's conventions: tm_year counts from 1900 and tm_mon from zero.
  // tm_isdst = -1 lets mktime decide daylight saving, so the result is that wall-clock moment in
  // the zone the test runs in. This matches the local-time strings in the expected documents.
  std::tm parts{};
  parts.tm_year = 2026 - 1900;
  parts.tm_mon = 4;
  parts.tm_mday = 8;
  parts.tm_hour = 14;
  parts.tm_min = 3;
  parts.tm_sec = 55;
  parts.tm_isdst = -1;
  // from_time_t only carries whole seconds, so the microsecond offset is added afterwards. For
  // example, localTime(120417) ends in .120417 in every timestamp below.
  return std::chrono::system_clock::from_time_t(std::mktime(&parts)) +
         std::chrono::microseconds(micros);
}

// Binary mode keeps the bytes exactly as written, so the file can be compared byte for byte with
// encodeJson output. A missing file yields an empty string, which makes the comparison fail rather
// than throw.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The brace order follows PeriodStats: title, sample count, win rate in percent, then average
// return.
effectiveness::PeriodStats period(const char* title, std::int64_t count, double winRate,
                                  double avgReturn) {
  return {title, count, winRate, avgReturn};
}

// hasT10 = false marks a record whose T+10 return is not closed yet. The factor statistics then
// ignore its t10 value, as record 6 in smallSnapshot shows.
effectiveness::ShadowHistoryRecord record(const char* code, std::vector<std::string> reasons,
                                          double t10, bool hasT10 = true) {
  effectiveness::ShadowHistoryRecord r;
  r.code = code;
  r.scanReasons = std::move(reasons);
  r.t10Return = t10;
  r.hasT10 = hasT10;
  return r;
}

class LocalBackupTest : public ::testing::Test {
 protected:
  // ASSERT in SetUp stops the test before anything is written if the temporary directory could not
  // be made.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  std::string root() const { return dir_.path().toStdString(); }

  // The snapshot's clock is pinned at localTime(0). root points into the temporary directory, so
  // every file the code writes lands there and is removed with it.
  snapshot::DashboardSnapshot emptySnapshot() const {
    snapshot::DashboardSnapshot snapshot =
        snapshot::DashboardSnapshot::empty([] { return localTime(0); });
    snapshot.root = root();
    return snapshot;
  }

  snapshot::DashboardSnapshot smallSnapshot() const {
    snapshot::DashboardSnapshot snapshot = emptySnapshot();
    snapshot.reportDate = "2026-05-08";
    // The holding is parsed with integer prices. The backup writes them back as doubles (1500.0)
    // and adds market, source and updated_at.
    snapshot.positions = {store::HoldingRow::fromJson(Json::parse(R"({
      "code": "600519", "name": "贵州茅台", "side": "BUY", "buy_price": 1500, "shares": 100,
      "buy_date": "2026-05-01", "risk_plan": {"hard_stop": 1450.5}, "broker": "华泰"})"))};
    store::AppAccount main = store::AppAccount::defaultAccount();
    main.watchlist = {{"600519", "贵州茅台", "长线"}};
    // A second account with an empty watchlist is made active, so the backup shows both the active
    // id and an empty watchlist array.
    store::AppAccount second{"acc2", "短线", {}};
    snapshot.settings.accounts = {main, second};
    snapshot.settings.activeAccountId = "acc2";
    // The values are, in order, the client app name, the default shadow limit and the risk style.
    // update_manifest_url is left empty and appears as "" in the backup.
    snapshot.settings.config = {"同花顺", 20, "均衡"};
    snapshot.settings.disclaimerAcceptedVersion = "2026-06-30-v1";
    snapshot.settings.disclaimerAcceptedAt = "2026-05-01T09:00:00.000";

    effectiveness::EffectivenessStats& stats = snapshot.effectiveness;
    stats.sampleCount = 37;
    stats.t1 = period("T+1", 30, 56.666666666666664, 0.8);
    stats.t3 = period("T+3", 25, 60, 1.25);
    stats.t5 = period("T+5", 20, 55, -0.5);
    stats.t10 = period("T+10", 12, 50, 2);
    stats.layers = {{"Top1-3", period("T+3", 9, 66.5, 1.5), period("T+10", 6, 50, 2.5)}};
    // "放量突破" has five closed T+10 samples, "北向流入" only four (not listed), and a record
    // without a T+10 return counts for nobody.
    stats.recentRecords = {
        record("1", {"放量突破", "北向流入"}, 2), record("2", {"放量突破", "北向流入"}, -1),
        record("3", {"放量突破", "北向流入"}, 3), record("4", {"放量突破", "北向流入"}, 4),
        record("5", {"放量突破"}, 0.5),           record("6", {"北向流入"}, 9, false),
    };
    return snapshot;
  }

  // The temporary directory lives for the fixture's lifetime and is deleted with its contents
  // after each test.
  QTemporaryDir dir_;
};

TEST_F(LocalBackupTest, BackupOfASmallSnapshot) {
  // The backup keeps settings and positions whole but reduces effectiveness to the sample count
  // and the four win rates. created_at and both updated_at fields take the backup moment, not the
  // snapshot clock, with six fractional digits.
  EXPECT_EQ(store::encodeJson(backupDocument(smallSnapshot(), localTime(120417))), R"({
  "app_version": "0.3.0",
  "created_at": "2026-05-08T14:03:55.120417",
  "settings": {
    "updated_at": "2026-05-08T14:03:55.120417",
    "active_account_id": "acc2",
    "config": {
      "tonghuashun_app_name": "同花顺",
      "update_manifest_url": "",
      "default_shadow_limit": 20,
      "risk_style": "均衡"
    },
    "disclaimer_accepted_version": "2026-06-30-v1",
    "disclaimer_accepted_at": "2026-05-01T09:00:00.000",
    "accounts": [
      {
        "id": "main",
        "name": "主账号",
        "watchlist": [
          {
            "code": "600519",
            "name": "贵州茅台",
            "note": "长线"
          }
        ]
      },
      {
        "id": "acc2",
        "name": "短线",
        "watchlist": []
      }
    ]
  },
  "positions": [
    {
      "code": "600519",
      "name": "贵州茅台",
      "side": "BUY",
      "buy_price": 1500.0,
      "shares": 100.0,
      "buy_date": "2026-05-01",
      "risk_plan": {
        "hard_stop": 1450.5
      },
      "broker": "华泰",
      "market": "A-share",
      "source": "user_manual_input",
      "updated_at": "2026-05-08T14:03:55.120417"
    }
  ],
  "shadow_date": "2026-05-08",
  "effectiveness": {
    "scope": "影子Top10",
    "sample_count": 37,
    "t1_win_rate": 56.666666666666664,
    "t3_win_rate": 60.0,
    "t5_win_rate": 55.0,
    "t10_win_rate": 50.0
  }
})");
}

TEST_F(LocalBackupTest, TuningProposalOfASmallSnapshot) {
  // generated_at has millisecond precision, so 120000 microseconds become .120. Worked factor
  // insight for 放量突破: its T+10 returns are 2, -1, 3, 4 and 0.5, which gives four positive of five
  // (80.0%) and a mean of 8.5 / 5 = 1.7. 北向流入 has only records 1 to 4 closed, so it is left out.
  EXPECT_EQ(store::encodeJson(tuningProposalDocument(smallSnapshot(), localTime(120000))), R"({
  "app_version": "0.3.0",
  "generated_at": "2026-05-08T14:03:55.120",
  "strategy_version": "shadow-2AAB51E4",
  "shadow_date": "2026-05-08",
  "top10": {
    "sample_count": 37,
    "t1": {
      "title": "T+1",
      "count": 30,
      "win_rate": 56.666666666666664,
      "avg_return": 0.8
    },
    "t3": {
      "title": "T+3",
      "count": 25,
      "win_rate": 60.0,
      "avg_return": 1.25
    },
    "t5": {
      "title": "T+5",
      "count": 20,
      "win_rate": 55.0,
      "avg_return": -0.5
    },
    "t10": {
      "title": "T+10",
      "count": 12,
      "win_rate": 50.0,
      "avg_return": 2.0
    }
  },
  "layers": [
    {
      "label": "Top1-3",
      "t3": {
        "title": "T+3",
        "count": 9,
        "win_rate": 66.5,
        "avg_return": 1.5
      },
      "t10": {
        "title": "T+10",
        "count": 6,
        "win_rate": 50.0,
        "avg_return": 2.5
      }
    }
  ],
  "factor_insights": [
    {
      "label": "放量突破",
      "sample_count": 5,
      "win_rate": 80.0,
      "avg_return": 1.7,
      "suggestion": "样本偏少",
      "significance": "样本不足"
    }
  ]
})");
}

TEST_F(LocalBackupTest, EmptySnapshotWritesEmptyArraysAndZeros) {
  const snapshot::DashboardSnapshot snapshot = emptySnapshot();
  // Five microseconds are written zero-padded to six digits, as .000005.
  const Json backup = backupDocument(snapshot, localTime(5));
  EXPECT_EQ(backup["positions"], Json::array());
  // The empty snapshot's report date is written as "-".
  EXPECT_EQ(backup["shadow_date"], "-");
  EXPECT_EQ(store::encodeJson(backup["effectiveness"]), R"({
  "scope": "影子Top10",
  "sample_count": 0,
  "t1_win_rate": 0.0,
  "t3_win_rate": 0.0,
  "t5_win_rate": 0.0,
  "t10_win_rate": 0.0
})");
  // Even the empty snapshot carries one account in its settings.
  EXPECT_EQ(backup["settings"]["accounts"].size(), 1u);
  EXPECT_EQ(backup["created_at"], "2026-05-08T14:03:55.000005");

  const Json tuning = tuningProposalDocument(snapshot, localTime(0));
  EXPECT_EQ(tuning["strategy_version"], "shadow-11FFC92F");
  EXPECT_EQ(tuning["layers"], Json::array());
  EXPECT_EQ(tuning["factor_insights"], Json::array());
  // A period with no samples still writes all four fields: its title as "-" and its numbers as
  // zero.
  EXPECT_EQ(store::encodeJson(tuning["top10"]["t10"]), R"({
  "title": "-",
  "count": 0,
  "win_rate": 0.0,
  "avg_return": 0.0
})");
  EXPECT_EQ(tuning["top10"]["sample_count"], 0);
}

TEST_F(LocalBackupTest, FilesGoToTheirFoldersUnderStampedNames) {
  const snapshot::DashboardSnapshot snapshot = smallSnapshot();
  const store::Clock clock = [] { return localTime(120417); };

  // The file name is zorvane_backup_ plus _fileTimeStamp of the clock's moment, placed under
  // data-cache/app/backups below the snapshot root. The returned path is the file that was
  // written.
  const std::string backup = _createLocalBackup(snapshot, clock);
  EXPECT_EQ(backup,
            root() + "/data-cache/app/backups/zorvane_backup_2026-05-08T140355-120417.json");
  // The file holds exactly the document built for the same moment, with nothing added around the
  // encoded JSON.
  EXPECT_EQ(readFile(backup), store::encodeJson(backupDocument(snapshot, localTime(120417))));

  // The tuning proposal goes to exports instead. 120000 microseconds, a whole millisecond, give
  // the three-digit stamp -120.
  const std::string tuning = _exportTuningProposalFile(snapshot, [] { return localTime(120000); });
  EXPECT_EQ(tuning,
            root() + "/data-cache/app/exports/strategy_tuning_proposal_2026-05-08T140355-120.json");
  EXPECT_EQ(readFile(tuning),
            store::encodeJson(tuningProposalDocument(snapshot, localTime(120000))));

  // Nothing else is written: no temporary files are left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root() + "/data-cache/app/backups"),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(LocalBackupTest, TwoBackupsAMomentApartGetDifferentNames) {
  // Real time is used, but both clocks are fixed, so the two moments differ by exactly one
  // microsecond.
  const snapshot::DashboardSnapshot snapshot = smallSnapshot();
  // One microsecond apart is enough for a name of its own.
  const store::TimePoint moment = store::TimePoint(std::chrono::system_clock::now());
  const std::string first = _createLocalBackup(snapshot, [moment] { return moment; });
  const std::string second =
      _createLocalBackup(snapshot, [moment] { return moment + std::chrono::microseconds(1); });
  // Both paths exist afterwards, so the second backup did not overwrite the first.
  EXPECT_NE(first, second);
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
}

TEST_F(LocalBackupTest, AFolderThatCannotBeCreatedFailsTheOperation) {
  // "data-cache" is a file, so no folder can be created below it.
  std::ofstream(root() + "/data-cache") << "x";
  const snapshot::DashboardSnapshot snapshot = smallSnapshot();
  // These calls use the default clock. Creating folders below the regular file fails, and the
  // failure surfaces as an exception rather than a returned path.
  EXPECT_THROW(_createLocalBackup(snapshot), std::exception);
  EXPECT_THROW(_exportTuningProposalFile(snapshot), std::exception);
}

TEST(FileTimeStamp, DropsColonsAndTurnsDotsIntoDashes) {
  // Colons are dropped and the fraction's dot becomes a dash. A moment on a whole millisecond,
  // such as 7000 microseconds, is written as three digits (-007) instead of six.
  EXPECT_EQ(_fileTimeStamp(localTime(120417)), "2026-05-08T140355-120417");
  EXPECT_EQ(_fileTimeStamp(localTime(7000)), "2026-05-08T140355-007");
}

}  // namespace
}  // namespace zorvane::integrations
