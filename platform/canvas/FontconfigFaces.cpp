#include "FontconfigFaces.h"

#include "Font.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <map>
#include <memory>

namespace blanktext {

namespace {

// The faces that the kit falls back to, in order, when the requested one is missing.
constexpr std::array<std::string_view, 3> kFallbackFaces{"宋体", "微软雅黑", "新細明體"};

// The language whose coverage makes a face a usable stand-in for the fallback faces.
constexpr const char* kCjkLanguage = "zh-cn";

struct PatternRelease {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetRelease {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetRelease {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
using PatternPointer = std::unique_ptr<FcPattern, PatternRelease>;
using ObjectSetPointer = std::unique_ptr<FcObjectSet, ObjectSetRelease>;
using FontSetPointer = std::unique_ptr<FcFontSet, FontSetRelease>;

const FcChar8* AsFcString(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// Whether an installed font carries the family name. Listing, unlike matching, applies no
// aliases and no substitutes, so a missing face is not mistaken for its stand-in.
bool IsInstalled(std::string_view family)
{
    if (family.empty())
        return false;
    PatternPointer pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, AsFcString(std::string(family)));
    ObjectSetPointer objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    FontSetPointer fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    return fonts && fonts->nfont > 0;
}

// The best face for Chinese text. The system's own preference order for serif faces comes
// first, so a Song or Ming style face wins where one is installed; after those comes any
// face that covers the language.
std::optional<std::string> NearestCjkFace()
{
    PatternPointer pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("serif"));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(kCjkLanguage));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    FontSetPointer fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!fonts)
        return std::nullopt;
    for (int index = 0; index < fonts->nfont; ++index) {
        FcLangSet* languages = nullptr;
        FcChar8* family = nullptr;
        if (FcPatternGetLangSet(fonts->fonts[index], FC_LANG, 0, &languages) != FcResultMatch ||
            FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(kCjkLanguage)) != FcLangEqual)
            continue;
        if (FcPatternGetString(fonts->fonts[index], FC_FAMILY, 0, &family) == FcResultMatch)
            return std::string(reinterpret_cast<const char*>(family));
    }
    return std::nullopt;
}

std::optional<std::string> FallbackFace()
{
    for (std::string_view face : kFallbackFaces) {
        if (IsInstalled(face))
            return std::string(face);
    }
    return NearestCjkFace();
}

// What the font configuration answered so far. Asking it is slow, and the set of installed
// fonts does not change in a way the kit has to follow while it runs.
struct ResolvedFaces {
    std::map<std::string, std::optional<std::string>, std::less<>> faces;
    // The fallback face, once it has been looked for.
    std::optional<std::optional<std::string>> fallback;
};

ResolvedFaces& Resolved()
{
    static ResolvedFaces resolved;
    return resolved;
}

}

std::optional<std::string> ResolveFace(std::string_view requested)
{
    ResolvedFaces& resolved = Resolved();
    if (auto known = resolved.faces.find(requested); known != resolved.faces.end())
        return known->second;

    std::optional<std::string> face;
    if (IsInstalled(requested)) {
        face = std::string(requested);
    } else {
        if (!resolved.fallback)
            resolved.fallback = FallbackFace();
        face = *resolved.fallback;
    }
    resolved.faces.emplace(std::string(requested), face);
    return face;
}

void ForgetResolvedFaces() { Resolved() = {}; }

}
