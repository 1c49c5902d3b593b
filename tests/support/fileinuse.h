#pragma once

#include <QString>

// Holds a file open and shared with nobody, as another program that has it open does on Windows: no one
// else can read, replace or remove it until the object goes. This is how a write or a read fails there
// even for an administrator, for whom the file's permissions stop nothing.
class FileInUse {
  public:
    explicit FileInUse(const QString& path);
    ~FileInUse();
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;

    bool held() const { return m_handle != nullptr; }

  private:
    void* m_handle = nullptr;
};
