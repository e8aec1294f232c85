// Keeping the edits of the loaded verification list. "add to verification
// list", "force to verification list" and "Update list" change the list in
// memory only, so the caption carries a mark while it differs from its file,
// and closing the window, clearing the list or loading another first asks
// whether to save the edits (a list generated in the loaded list's layout and
// kind), discard them or keep everything as it is.
//
// Saving runs in the background like any list generation; the command that
// asked waits for it in the pass queue and then runs again, so it finds the
// list saved, or, when the write failed, asks once more.
#include "ui/frmrecurdir.h"

#include <QCloseEvent>
#include <QFile>

namespace {

// The caption's mark of a list with edits not yet saved.
constexpr QChar ChangedMark = QLatin1Char('*');

} // namespace

void TFrmRecurDir::MarkCheckListChanged(bool Changed)
{
    FCheckListChanged = Changed;
    QString caption = windowTitle();
    if (caption.startsWith(ChangedMark))
        caption.remove(0, 1);
    if (Changed)
        caption.prepend(ChangedMark);
    setWindowTitle(caption);
}

bool TFrmRecurDir::ListEditsSetAside(std::function<void()> Continue)
{
    if (!FCheckListChanged)
        return true;
    const QString question = QStringLiteral("The verification list %1 has changes that are not saved. "
                                            "Save them in a new list first?")
                                 .arg(QFile::decodeName(QByteArray::fromStdString(FCheckListFile)));
    switch (Dialogs.AskToSave(this, question)) {
    case TMessageDialogs::scDiscard:
        MarkCheckListChanged(false);
        return true;
    case TMessageDialogs::scCancel:
        return false;
    case TMessageDialogs::scSave:
        break;
    }
    // The generation may itself wait for its turn: only once it has started
    // does a turn queued from there come after it.
    if (SaveListEdits())
        RunWhenIdle([this, Continue = std::move(Continue)] { RunWhenIdle(Continue); });
    return false;
}

bool TFrmRecurDir::SaveListEdits()
{
    switch (FListFormat) {
    case lfSfv:
        return GenerateSfv(true);
    case lfHashSum:
    case lfBag:  // a bag's edits go into a hash list of its manifest's kind, never into the bag
        if (const std::optional<THashKind> hash = HashKindOf(FListCheckKind))
            return GenerateHashSum(*hash, true);
        break;
    default:
        break;
    }
    // The other layouts are read, not written: their lines go into the own
    // text layout, which every read accepts.
    return GenerateCheckList(GeneratedKindOf(FListCheckKind), FListFormat == lfHtmlTable ? llTableHtml : llText, true);
}

void TFrmRecurDir::closeEvent(QCloseEvent* event)
{
    if (ListEditsSetAside([this] { close(); }))
        event->accept();
    else
        event->ignore();
}
