// The owner side of the work pipeline (TPipeline): besides what the workers
// need (TWorkerHost), the pipeline switches the window's commands, writes the
// phase into status panel 0 and reads the option fields that decide how a
// pass runs. All of it is called on the owner thread only.
#pragma once

#include "lists/listoptions.h"
#include "workers/algorithms/sortorder.h"
#include "workers/threads/workerhost.h"

#include <cstdint>
#include <string_view>

// The option fields of the owner that the pipeline reads when it starts a pass.
struct TPipelineSettings {
    bool FRecurse = true;             // the search descends into subdirectories
    bool FCheckSizes = true;          // verification compares sizes
    TSortOrder FSortOrder = soFullPath;
    TListCheckKind FListCheckKind = lkNone;  // figure kind of the loaded list
    bool FListHasCheckFigure = true;  // the loaded list carries check figures
};

class TPipelineHost : public TWorkerHost {
public:
    // Enables or disables the commands that must not run while a pass works
    // on the lists, keeping the two remembered states (EnableCommands).
    virtual void EnableCommands(bool value) = 0;
    // Status panel 0: a phase text ("searching directories", "sorting files").
    virtual void SetPanelText(std::string_view text) = 0;
    // Status panel 0 between passes: the fixed caption shown at start-up, or
    // what a stopped chain left (TPipeline::Stopped).
    virtual void ShowFixedCaption() = 0;
    // Whether the user's stop command is available: a search chain that
    // TPipeline::Stop can end is under way.
    virtual void EnableStop(bool value) = 0;
    // The owner's option fields as they are now.
    virtual TPipelineSettings PipelineSettings() const = 0;
};
