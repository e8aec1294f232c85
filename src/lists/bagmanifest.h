// The manifests of a BagIt bag: "manifest-ALG.txt" names every payload file
// with its hash, "tagmanifest-ALG.txt" the tag files, one line each:
//   <hash> <blanks> <path>
// The path is relative to the bag's folder, with "/" between its parts. A
// path may hold any byte but CR and LF, which are written percent-encoded
// ("%0D", "%0A") together with the "%" itself ("%25"); every other "%" is
// the byte it is. What makes a manifest hard is that its paths come from
// whoever made the bag: a path that is absolute or climbs out with ".." must
// never be opened, so such a line makes the manifest unusable as a whole.
#pragma once

#include "model/filehashes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TBagManifestLine {
    std::string Path;  // decoded, relative to the bag's folder
    std::string Hash;  // lower-case hexadecimal
    int Number = 0;    // the line's number in its manifest, from 1
};

struct TBagManifest {
    std::string FileName;  // "manifest-sha256.txt"
    THashKind Kind = hkSHA256;
    std::vector<TBagManifestLine> Lines;
};

// The hash kind a manifest's file name names, for prefix "manifest-" or
// "tagmanifest-"; nullopt for another name or an algorithm not known here.
std::optional<THashKind> BagManifestKind(std::string_view fileName, std::string_view prefix);

// The path with "%0D", "%0A" and "%25" (either letter case) turned back into
// CR, LF and "%".
std::string DecodeBagPath(std::string_view encoded);

// Whether path names something inside the bag's folder by its letters alone:
// relative, and no part of it empty, "." or "..".
bool BagPathStaysInside(std::string_view path);

// Reads one manifest line of kind into line (Number left alone). Returns an
// empty text when it is a line of that kind with a path inside the bag, else
// why it is not; line is unspecified then.
std::string ParseBagManifestLine(std::string_view text, THashKind kind, TBagManifestLine& line);
