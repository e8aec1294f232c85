// TImageDataSink: the image-data CRC (imagedatacrc.h) of a file as the reader
// passes its chunks. It must be fed each chunk after Figures, whose CRC of
// the whole file and marker flags of that chunk it reads: the end of a scan
// is then sought only in the flagged blocks, and the CRC of a long stretch is
// worked out from the file's rather than folded again.
#pragma once

#include "analysis/chunksink.h"
#include "analysis/filefigures.h"
#include "analysis/imagedatacrc.h"

class TImageDataSink final : public TChunkSink {
public:
    explicit TImageDataSink(const TFileFigures& Figures) : m_figures(Figures) {}

    void Begin() override { m_crc = TImageDataCRC(); }
    void Update(const uint8_t* Data, size_t Length) override
    {
        m_crc.Update(Data, Length, m_figures.MarkerFlags(), m_figures.CRC32Before(), m_figures.CRC32());
    }

    const TImageDataCRC& CRC() const { return m_crc; }

private:
    const TFileFigures& m_figures;
    TImageDataCRC m_crc;
};
