// The command-line options of the list commands (verify, generate, report, mark),
// mirroring the window's menu items and starting at the same defaults, and the
// one step verify and report share: load the list, then run the search with
// the whole pipeline, so the files end up verified as the window would have them.
#pragma once

#include "scansession.h"
#include "optiontable.h"
#include "searcharguments.h"

#include "lists/listgenerator.h"
#include "lists/listoptions.h"

#include <string>
#include <vector>

struct TListCommandOptions {
    std::string List;               // --list: the verification list to read
    std::string Out;                // --out: the list to write
    TListOptions Read;              // --layout (reading), --no-dimensions, --no-check-figure, --no-spaced-names
    TListCheckKind ListCheckKind = lkCRC32;  // --kind when reading, once read the list's own (its heading's);
                                             // CRC-32 for an SFV list
    TGenerateOptions Generate;      // --layout (writing), --kind, --no-size, --no-dimension, --no-descriptions,
                                    // --image-crc
    bool ResultsCsv = false;        // generate --layout csv-results: the results, not a list
    bool AllowPartial = false;      // generate --allow-partial: a list that is not complete may replace one
    bool CheckSizes = true;         // --no-size-check
    bool Decode = false;            // --decode (verify, mark, generate): decode each file, damaged ones are bad
    THashKinds Hashes = 0;          // --hash (verify): strong hashes to take and print besides the list's own
    TSearchArguments Search;        // --no-recurse, --pattern and the directories
};

// The help of --decode for the commands that judge files.
inline constexpr const char* DecodeBadHelp = "decode each file's image data; a damaged file is bad, list or none";

// --list FILE (required) and the options that tell how to read it, as verify,
// report and mark take them.
std::vector<TCliOption> ListReadOptions(TListCommandOptions& Options);

// --kind K: the figure a list holds or is to hold; Help as the command says it.
TCliOption ListKindOption(TListCommandOptions& Options, const std::string& Help);

// --layout L for a list to write: Choices as the usage line shows them.
TCliOption ListWriteLayoutOption(TListCommandOptions& Options, const std::string& Choices);

// Settles the reading options once all are taken: the columns a layout fixes,
// and the figure the list holds. False for a hash list with a 32-bit --kind,
// which no such list holds, or an empty --list.
bool FinishListRead(TListCommandOptions& Options);

// Reads options.List into the session's verification list and runs the search
// over options.Dirs through the whole pipeline; options.Read becomes the
// columns the list was read with (a column heading's, if it has one) and
// options.ListCheckKind the figure it holds. Returns false, after writing the
// reason to standard error, when the list cannot be read, yields no lines or
// names another figure than --kind; nothing is searched then.
bool LoadListAndSearch(TListCommandOptions& options, TScanSession& session);

// The exit code of a verification run: ceOk when every file the session found
// is verified and every line of its list has its file, else ceAttention.
int VerificationVerdict(TScanSession& session);
