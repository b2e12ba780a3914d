#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

/// Writes interleaved stereo float frames as a 16-bit PCM WAV file; Close (or the destructor) fills in the
/// header's sizes.
class WavWriter {
public:
    /// False, with the reason in `error`, when the file cannot be created.
    bool Open(const std::string& path, int sampleRate, std::string& error);
    void Write(const float* stereo, int frames);
    void Close();
    bool isOpen() const { return m_File != nullptr; }
    ~WavWriter() { Close(); }

private:
    void WriteHeader();
    std::FILE* m_File = nullptr;
    int m_SampleRate = 0;
    std::uint32_t m_Frames = 0;
};
