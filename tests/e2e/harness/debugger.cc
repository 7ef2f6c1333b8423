#include "harness/debugger.h"

namespace {

HANDLE open_thread(DWORD thread_id) {
  return OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, thread_id);
}

// Moves |thread_id|'s next instruction to |at|, with the trap flag set
// when |step|, so that it stops again after that one instruction.
bool resume_at(DWORD thread_id, void* at, bool step) {
  HANDLE thread = open_thread(thread_id);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  bool ok = thread && GetThreadContext(thread, &context);
#ifdef _WIN64
  context.Rip = DWORD64(at);
#else
  context.Eip = DWORD(at);
#endif
  if (step)
    context.EFlags |= 0x100;
  ok = ok && SetThreadContext(thread, &context);
  if (thread)
    CloseHandle(thread);
  return ok;
}

// Where the call that just entered a function on |thread_id| returns to:
// the word on top of its stack. Null when it cannot be read.
void* return_address(HANDLE process, DWORD thread_id) {
  HANDLE thread = open_thread(thread_id);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  void* at = nullptr;
  if (thread && GetThreadContext(thread, &context)) {
#ifdef _WIN64
    const DWORD64 stack = context.Rsp;
#else
    const DWORD stack = context.Esp;
#endif
    ReadProcessMemory(process, reinterpret_cast<void*>(stack), &at,
                      sizeof at, nullptr);
  }
  if (thread)
    CloseHandle(thread);
  return at;
}

BYTE peek(HANDLE process, void* at) {
  BYTE byte = 0;
  ReadProcessMemory(process, at, &byte, 1, nullptr);
  return byte;
}

void poke(HANDLE process, void* at, BYTE byte) {
  WriteProcessMemory(process, at, &byte, 1, nullptr);
  FlushInstructionCache(process, at, 1);
}

constexpr BYTE kBreakpoint = 0xCC;

// A debugged run's breakpoints: one on the watched call (MoveFileExA, the
// one call netmend moves files with, unless the cut names another), and,
// for a step after the chosen call, one where it returns. The system DLLs
// lie at the same address in every process of one kind, so this program's
// MoveFileExA is the one netmend calls.
struct CallWatch {
  HANDLE process;
  const Cut& cut;
  void* call = reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), cut.at));
  BYTE call_byte = 0;   // the instruction byte under its breakpoint
  void* back = nullptr;  // where the chosen call returns, once known
  BYTE back_byte = 0;
  bool armed = false;
  bool stepping = false;  // over the first instruction of the call
  bool ended = false;
  int calls = 0;
};

// The test's own step at the chosen point: what the cut asks for instead,
// or the end of the run. True when the run goes on.
bool step_in(CallWatch& watch) {
  if (watch.cut.instead) {
    watch.cut.instead();
    return true;
  }
  watch.ended = TerminateProcess(watch.process, 99);
  return false;
}

// The breakpoint at the watched call: a call is counted, and unless the run
// ends here, the call goes on by one step without the breakpoint, which
// the single step puts back.
void on_call(CallWatch& watch, DWORD thread_id) {
  const bool chosen = ++watch.calls == watch.cut.call;
  if (chosen && !watch.cut.after && !step_in(watch))
    return;
  if (chosen && watch.cut.after) {
    watch.back = return_address(watch.process, thread_id);
    watch.back_byte = peek(watch.process, watch.back);
    poke(watch.process, watch.back, kBreakpoint);
  }
  poke(watch.process, watch.call, watch.call_byte);
  watch.stepping = resume_at(thread_id, watch.call, true);
}

// The breakpoint where the chosen call returned.
void on_return(CallWatch& watch, DWORD thread_id) {
  if (!step_in(watch))
    return;
  poke(watch.process, watch.back, watch.back_byte);
  resume_at(thread_id, watch.back, false);
  watch.back = nullptr;
}

// One exception of the debuggee; how it is to go on.
DWORD on_exception(CallWatch& watch, const DEBUG_EVENT& event) {
  const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
  if (record.ExceptionCode == EXCEPTION_SINGLE_STEP && watch.stepping) {
    poke(watch.process, watch.call, kBreakpoint);
    watch.stepping = false;
    return DBG_CONTINUE;
  }
  if (record.ExceptionCode != EXCEPTION_BREAKPOINT)
    return DBG_EXCEPTION_NOT_HANDLED;
  if (!watch.armed) {
    // The loader's own breakpoint: the program's imports are in place.
    watch.call_byte = peek(watch.process, watch.call);
    poke(watch.process, watch.call, kBreakpoint);
    watch.armed = true;
  } else if (record.ExceptionAddress == watch.call) {
    on_call(watch, event.dwThreadId);
  } else if (watch.back && record.ExceptionAddress == watch.back) {
    on_return(watch, event.dwThreadId);
  }
  return DBG_CONTINUE;
}

}  // namespace

void debug_calls(HANDLE process, const Cut& cut, Outcome* outcome) {
  CallWatch watch{process, cut};
  DEBUG_EVENT event;
  while (WaitForDebugEvent(&event, 60 * 1000)) {
    DWORD how = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT:
        how = on_exception(watch, event);
        break;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, how);
    if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
      break;
  }
  outcome->cut_short = watch.ended;
  outcome->calls = watch.calls;
}

