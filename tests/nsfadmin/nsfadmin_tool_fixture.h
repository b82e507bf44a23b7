// The fixture of the nsfadmin suites: the real program run in a temporary folder that holds a
// demo workstation, as an administrator would.
#pragma once

#include "notes/admin.h"
#include "notes/fault_injection.h"
#include "notesapi/lncpp.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_support/files.h"
#include "test_support/program_run.h"
#include "test_support/temp_folder.h"

namespace nsfadmin_test {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class NsfadminTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ToolRun created = nsfadmin({"workstation", "ws"});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
        ini_ = path("ws/notes.ini");
        ASSERT_EQ(created.out.toStdString(), "export NOTES_INI='" + ini_.toStdString() + "'\n");
    }

    // Runs nsfadmin in the temporary folder with the demo workstation as NOTES_INI.
    ToolRun nsfadmin(const QStringList &arguments) const
    {
        std::vector<std::string> texts;
        for (const QString &argument : arguments)
            texts.push_back(argument.toStdString());
        const QString ini = ini_.isEmpty() ? path("no-notes.ini") : ini_;
        const test_support::ProgramRun run = test_support::RunProgram(
            NSFADMIN_PATH, texts, {dir_.Path(), {{"NOTES_INI", ini.toStdString()}}});
        return {run.exitCode, QByteArray::fromStdString(run.out),
                QByteArray::fromStdString(run.err)};
    }

    QString path(const QString &relative) const
    {
        return QString::fromStdString((dir_.Path() / relative.toStdString()).string());
    }

    // Starts the Notes client on a workstation file and checks its user and server list ("A;B").
    static void initialize(LNNotesSession &session, const QString &ini, const std::string &user,
                           const std::string &listedServers)
    {
        ASSERT_EQ(session.Initialize(210, 0, nullptr, ini.toUtf8().constData()), LNNOERROR);
        EXPECT_EQ(session.GetUserName().Utf8(), user);
        LNText servers;
        ASSERT_EQ(session.GetServerNames(&servers), LNNOERROR);
        EXPECT_EQ(servers.GetText(";").Utf8(), listedServers);
    }

    void writeFile(const QString &relative, const QByteArray &content) const
    {
        const std::filesystem::path file = dir_.Path() / relative.toStdString();
        std::filesystem::create_directories(file.parent_path());
        test_support::WriteFile(file, content.toStdString());
    }

    // kind -> titles, from `nsfadmin list`; every line must carry a well-formed note ID.
    std::multimap<std::string, std::string> listed(const QString &database) const
    {
        const ToolRun list = nsfadmin({"list", database});
        EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
        std::multimap<std::string, std::string> result;
        static const QRegularExpression line("^(\\S+) +NT[0-9A-F]{8}  (.+)$");
        for (const QString &text : QString::fromUtf8(list.out).split('\n', Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = line.match(text);
            EXPECT_TRUE(match.hasMatch()) << text.toStdString();
            result.emplace(match.captured(1).toStdString(), match.captured(2).toStdString());
        }
        return result;
    }

    test_support::TempFolder dir_{"nsfadmin-test"};
    QString ini_;
};

}  // namespace nsfadmin_test
