/*
 * Streams stereo float samples into a 16-bit WAV file whose length is not known in advance. Open
 * writes a header for zero frames, Write appends samples and counts frames, and Close rewrites the
 * header with the final count. Samples are accepted only between Open and Close; outside that,
 * Write does nothing.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
constexpr int c_Channels = 2;
constexpr int c_BytesPerSample = 2;

void PutLittle(std::vector<unsigned char>& bytes, std::uint32_t value, int size) {
    // Emits the lowest byte first whatever the machine's byte order: 0x1234 in 2 bytes becomes 34
    // 12.
    for (int i = 0; i < size; ++i) bytes.push_back((unsigned char)(value >> (8 * i)));
}
}  // namespace

bool WavWriter::Open(const std::string& path, int sampleRate, std::string& error) {
    // Finishes a file still open, so that its header is completed before the handle is replaced.
    Close();
    m_File = std::fopen(path.c_str(), "wb");
    if (!m_File) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    m_SampleRate = sampleRate;
    m_Frames = 0;
    WriteHeader();
    return true;
}

void WavWriter::WriteHeader() {
    const std::uint32_t data = m_Frames * c_Channels * c_BytesPerSample;
    std::vector<unsigned char> header;
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes, so the 44-byte header counts as 36.
    PutLittle(header, 36 + data, 4);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittle(header, 16, 4);
    PutLittle(header, 1, 2);  // PCM
    PutLittle(header, c_Channels, 2);
    PutLittle(header, std::uint32_t(m_SampleRate), 4);
    PutLittle(header, std::uint32_t(m_SampleRate * c_Channels * c_BytesPerSample), 4);
    PutLittle(header, c_Channels * c_BytesPerSample, 2);
    PutLittle(header, 8 * c_BytesPerSample, 2);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    PutLittle(header, data, 4);
    std::fseek(m_File, 0, SEEK_SET);
    std::fwrite(header.data(), 1, header.size(), m_File);
    // Returns to the end so that the next Write appends after the header or the samples.
    std::fseek(m_File, 0, SEEK_END);
}

void WavWriter::Write(const float* stereo, int frames) {
    if (!m_File || frames <= 0) return;
    std::vector<unsigned char> bytes;
    bytes.reserve(size_t(frames) * c_Channels * c_BytesPerSample);
    for (int i = 0; i < frames * c_Channels; ++i) {
        // Clamped first, because a louder sample would not fit in 16 bits.
        const long value = std::lround(std::clamp(stereo[i], -1.f, 1.f) * 32767.f);
        PutLittle(bytes, std::uint32_t(std::uint16_t(std::int16_t(value))), 2);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), m_File);
    m_Frames += std::uint32_t(frames);
}

void WavWriter::Close() {
    // Makes a second Close harmless, such as the destructor's after an explicit one.
    if (!m_File) return;
    WriteHeader();
    std::fclose(m_File);
    m_File = nullptr;
}
