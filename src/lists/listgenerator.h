// Writes the found files with their examination results as a verification
// list, in one of five layouts: plain text, HTML holding the same text in a
// pre-formatted block, an HTML table, SFV, or an md5sum/sha*sum file (one
// class each, listlayout.h). Lines end with CR LF, but for the hash lists,
// which end them with LF as the tools that check them do.
//
// The file is written beside the target under a temporary name and renamed
// over it only when complete, so a failed or stopped write (no access, disk
// full, the window closed) leaves an existing list as it was. Nor does a list
// that is not complete itself (files left out, folders not searched whole, no
// file at all: an unmounted share looks like an empty folder) replace one
// unless the caller allows it. In both HTML layouts names and descriptions are
// escaped, so any name a file system allows reads back unchanged.
#pragma once

#include "lists/listedentries.h"
#include "lists/listoptions.h"
#include "lists/listsettings.h"
#include "model/fileentry.h"
#include "platform/ioresult.h"

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The layout a list is written in, one TListLayout each.
enum TListLayoutKind : uint8_t {
    llText = 0,       // the tool's own text columns
    llPreHtml = 1,    // the same columns in a pre-formatted HTML block
    llTableHtml = 2,  // an HTML table
    llSfv = 3,        // names and CRC-32s: the options below do not apply
    // md5sum/sha*sum lines of HashSum (the options below do not apply); a
    // file examined without the hash is left out (WithoutHash).
    llHashSum = 4,
    llCount
};

// The layout the window's two HTML marks choose: tables take effect only
// together with HTML.
constexpr TListLayoutKind TextLayoutOf(bool html, bool htmlTables)
{
    return !html ? llText : htmlTables ? llTableHtml : llPreHtml;
}

struct TGenerateOptions {
    TListLayoutKind Layout = llText;
    bool IncludeSize = true;
    bool IncludeDimension = true;
    bool IncludeDescriptions = true;
    TGeneratedKind CheckKind = gkCRC32;
    bool IncludeImageCRC = false; // an image-CRC field after the check figure, where the file has one
    THashKind HashSum = hkSHA256; // the hash of an llHashSum list
    bool Tagged = false;          // the hash list in the tagged form ("SHA256 (name) = hash")
};

// The selection of entries a list in this layout writes (listedentries.h).
TListSelection SelectListedEntries(const TFileList& entries, const TGenerateOptions& options,
                                   std::string_view commonFolder);

// Writes the selected entries to target, in list order, until the end or
// until stopRequested() says so (polled between entries; the list then says
// the thread was terminated). The column widths also count the entries left
// out, as they always have. A symbolic link is written through to its file;
// a target that is not a regular file is refused. Returns the system's error
// when the file cannot be created or written, and ECANCELED when a stop
// request ended the entries of a list that would replace an existing file;
// the target is then unchanged. Stopped over no file, the partial list is kept
// and the result is success.
// When the selection is not Complete() and a regular file stands at target,
// replacePartial() is asked first (nothing has been created then); without
// it, or when it says no, the result is ListKeptError and the target is
// unchanged. A partial list over no file is always written.
TIoResult GenerateList(const TFileList& entries, const TListSelection& selection, const std::string& target,
                       const TGenerateOptions& options, const TListStamp& stamp,
                       const std::function<bool()>& stopRequested,
                       const std::function<bool()>& replacePartial = {});

// The error of a list that was not complete and so left the existing file as it was.
inline constexpr int ListKeptError = EEXIST;
