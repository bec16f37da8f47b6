// Lists the processes that the system knows, one per line: process id,
// handle count, thread count and image name, as the system's own process
// information gives them. The long soak reads the viewer's handle count here.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <vector>

int main() {
  std::vector<unsigned char> buffer(1 << 20);
  ULONG needed = 0;
  NTSTATUS status = 0;
  while ((status = NtQuerySystemInformation(SystemProcessInformation, buffer.data(),
                                            static_cast<ULONG>(buffer.size()), &needed)) ==
         static_cast<NTSTATUS>(0xC0000004L)) {  // STATUS_INFO_LENGTH_MISMATCH
    buffer.resize(buffer.size() * 2 > needed ? buffer.size() * 2 : needed + 4096);
  }
  if (status < 0) {
    std::fprintf(stderr, "NtQuerySystemInformation failed: 0x%08lX\n",
                 static_cast<unsigned long>(status));
    return 1;
  }
  std::printf("pid handles threads name\n");
  for (std::size_t offset = 0;;) {
    const auto* process = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(&buffer[offset]);
    std::printf("%lu %lu %lu %.*ls\n",
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(process->UniqueProcessId)),
                static_cast<unsigned long>(process->HandleCount),
                static_cast<unsigned long>(process->NumberOfThreads),
                static_cast<int>(process->ImageName.Length / sizeof(wchar_t)),
                process->ImageName.Buffer != nullptr ? process->ImageName.Buffer : L"");
    if (process->NextEntryOffset == 0) break;
    offset += process->NextEntryOffset;
  }
  return 0;
}
