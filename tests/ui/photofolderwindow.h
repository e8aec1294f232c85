// The fixture of the UI tests that act on files: the real window, its file
// search started from a temporary folder of test photos, and its questions
// answered by the test and recorded.
#pragma once

#include "ui/frmrecurdir.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstddef>
#include <memory>
#include <string>

// A question the window asked, and of which kind.
struct TAsked {
    TMessageDialogs::TKind Kind;
    QString Text;
};

struct TPhotoFolderWindow {
    std::unique_ptr<QTemporaryDir> Dir;
    std::unique_ptr<TFrmRecurDir> Window;
    QList<TAsked> Asked;
    bool Answer = true;  // given to every question

    // Copies each {path in the test data, name} of Sources into a new folder,
    // opens the window and drops the first of them on it. Fails the running
    // test when a step fails.
    template <size_t N>
    void Open(const char* const (&Sources)[N][2])
    {
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
        for (const auto& source : Sources) {
            const QString target = Dir->filePath(source[1]);
            QVERIFY(QFile::copy(QStringLiteral(QUILLON_TESTDATA_DIR "/") + source[0], target));
            // The shared copies may be write-protected, which would keep them from being deleted.
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        Window = std::make_unique<TFrmRecurDir>();
        Asked.clear();
        Answer = true;
        Window->Dialogs.Answer = [this](TMessageDialogs::TKind kind, const QString& text) {
            Asked.append({kind, text});
            return Answer;
        };
        Window->WMDropFiles({QFile::encodeName(Dir->filePath(Sources[0][1])).toStdString()});
    }

    void Close()
    {
        Window.reset();
        Dir.reset();
    }

    void WaitIdle() const { QTRY_VERIFY_WITH_TIMEOUT(Window->AtRest(), 20000); }

    // Takes the lines appended to the window's list for a CRC-32 list with
    // check figures, in name order, and verifies the files against it as
    // "&Mark bad files" does.
    void VerifyAgainstCRCList() const
    {
        TFrmRecurDir& w = *Window;
        w.FCheckList.Sort();
        w.FListCheckKind = lkCRC32;
        w.FListHasCheckFigure = true;
        w.MiMarkBadFiles->setEnabled(true);
        w.MiMarkBadFiles->trigger();
        WaitIdle();
    }

    // The index of the entry named name in the window's file list, -1 if none.
    int IndexOf(const std::string& name) const
    {
        const TFileList& files = Window->FFileList;
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i]->Name == name)
                return int(i);
        return -1;
    }
};
