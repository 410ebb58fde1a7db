// A system whose font configuration knows no font at all: Pango then measures lines 0
// pixels tall, and the metrics fall back to the font's nominal size.

#include "canvas/Font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace blanktext {
namespace {

class NoFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder);
        const std::filesystem::path config = m_folder / "fonts.conf";
        std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                 "<fontconfig><cachedir>" << (m_folder / "cache").string() << "</cachedir></fontconfig>\n";
        // The libraries read their configuration afresh once released.
        ReleaseTextLibraries();
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
    }

    void TearDown() override
    {
        ReleaseTextLibraries();
        unsetenv("FONTCONFIG_FILE");
        std::filesystem::remove_all(m_folder);
    }

private:
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("blanktext-canvas-no-fonts-" + std::to_string(getpid()));
};

TEST_F(NoFonts, LinesKeepTheNominalSizeWithTheBaselineInside)
{
    for (int size : {1, 10, 12, 24}) {
        SCOPED_TRACE(size);
        const FontMetrics& metrics = MetricsFor(FontSpec{"宋体", size});
        EXPECT_EQ(metrics.LineHeight(), size);
        EXPECT_GT(metrics.Ascent(), 0);
        EXPECT_LE(metrics.Ascent(), metrics.LineHeight());
    }
}

}
}
