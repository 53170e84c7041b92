#include "host/win32/com/fault_guard.h"

#include <excpt.h>

namespace vesk {

namespace {

// Shared with the routines below; the offsets are theirs.
struct GuardState {
  DWORD resumeEsp;   // 0: the guard's frame record
  DWORD resumeEbp;   // 4
  WORD fpuControl;   // 8: the x87 control word at entry
  WORD unused;
  LONG caught;       // 12: set by the first exception the guard takes
  DWORD code;        // 16
  DWORD address;     // 20
  DWORD sseControl;  // 24: MXCSR at entry (the build computes with SSE2)
};
static_assert(offsetof(GuardState, fpuControl) == 8 && offsetof(GuardState, caught) == 12 &&
              offsetof(GuardState, sseControl) == 24);

// The record linked onto FS:[0], followed by what the handler needs.
struct GuardFrame {
  GuardFrame* next;
  void* handler;
  GuardState* state;
};

// Severity "informational" (the top two bits 01): codes raised for a debugger
// to show and continue, such as the debug-print and thread-name codes. Every
// other code that reaches the guard was left unhandled by the called code.
bool contained(DWORD code) { return (code >> 30) != 1; }

// What the C run-time's _resetstkoflw does. The system spent the stack's guard
// page to raise the overflow and set no new one; with the stack unwound, the
// page below the one in use becomes the guard again, and the stack grows past
// it as before. False when that page is too close to the stack's end for the
// system to raise the next overflow there.
bool restoreStackGuard() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const uintptr_t page = system.dwPageSize;
  volatile char here = 0;
  const uintptr_t guard = (reinterpret_cast<uintptr_t>(&here) & ~(page - 1)) - page;
  MEMORY_BASIC_INFORMATION info{};
  if (!VirtualQuery(reinterpret_cast<void*>(guard), &info, sizeof info)) return false;
  if (guard < reinterpret_cast<uintptr_t>(info.AllocationBase) + 2 * page) return false;
  if (info.State == MEM_COMMIT && (info.Protect & PAGE_GUARD)) return true;
  void* at = reinterpret_cast<void*>(guard);
  DWORD old = 0;
  return VirtualAlloc(at, page, MEM_COMMIT, PAGE_READWRITE) &&
         VirtualProtect(at, page, PAGE_READWRITE | PAGE_GUARD, &old);
}

// Without a guard page the next overflow could not be raised at all: it would
// end the thread, or leave the host answering nobody. Better to end on purpose.
[[noreturn]] void endWithoutStackGuard() {
  static const char line[] = "vesk: the stack's guard page could not be set again after a stack overflow\r\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, sizeof line - 1, &written, nullptr);
  ExitProcess(EXCEPTION_STACK_OVERFLOW);
}

Text hex(uint32_t value) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  Text out(8, u'0');
  for (int i = 7; i >= 0; --i, value >>= 4) out[size_t(i)] = digits[value & 0xF];
  return out;
}

}  // namespace

extern "C" {
HRESULT vesk_guarded_call(detail::ContainedThunk thunk, void* invocation, GuardState* state);
void vesk_guard_resume();
void vesk_guard_unwind(void* frame);
[[noreturn]] void vesk_guard_jump(GuardState* state);
EXCEPTION_DISPOSITION __cdecl vesk_guard_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context, void*);
}

// vesk_guarded_call(thunk, invocation, state): saves the registers the caller
// keeps, links its frame record onto FS:[0], notes where to resume, and calls
// thunk(invocation). Both ways out unlink the record and restore the
// registers; the resumption point also clears the x87 unit (a crashed call may
// leave values on its stack) and reloads its control word and MXCSR.
//
// vesk_guard_unwind(frame): RtlUnwind to `frame`, which runs the unwind
// handlers of every record beneath it and leaves `frame` first on the chain.
// RtlUnwind keeps no register but the stack pointer, so all are kept here.
//
// vesk_guard_jump(state): leaves the exception dispatch for the resumption
// point, on the guarded routine's stack, as a compiler's own handler leaves
// it for its except block. Returning "continue execution" with a changed
// context instead is refused for a noncontinuable exception (a C++ one).
__asm__(
    ".text\n"
    ".globl _vesk_guarded_call\n"
    "_vesk_guarded_call:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  movl 16(%ebp), %eax\n"
    "  pushl %eax\n"
    "  pushl $_vesk_guard_handler\n"
    "  pushl %fs:0\n"
    "  movl %esp, %fs:0\n"
    "  movl %esp, 0(%eax)\n"
    "  movl %ebp, 4(%eax)\n"
    "  fnstcw 8(%eax)\n"
    "  stmxcsr 24(%eax)\n"
    "  pushl 12(%ebp)\n"
    "  call *8(%ebp)\n"
    "  addl $4, %esp\n"
    "  jmp 1f\n"
    ".globl _vesk_guard_resume\n"
    "_vesk_guard_resume:\n"
    "  cld\n"
    "  fninit\n"
    "  movl 16(%ebp), %eax\n"
    "  fldcw 8(%eax)\n"
    "  ldmxcsr 24(%eax)\n"
    "  movl $0x8000FFFF, %eax\n"
    "1:\n"
    "  movl (%esp), %ecx\n"
    "  movl %ecx, %fs:0\n"
    "  addl $12, %esp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n"
    ".globl _vesk_guard_unwind\n"
    "_vesk_guard_unwind:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  pushl %ebx\n"
    "  pushl %esi\n"
    "  pushl %edi\n"
    "  pushl %ebp\n"
    "  pushl $0\n"
    "  pushl $0\n"
    "  pushl $2f\n"
    "  pushl 8(%ebp)\n"
    "  call *__imp__RtlUnwind@16\n"
    "2:\n"
    "  popl %ebp\n"
    "  popl %edi\n"
    "  popl %esi\n"
    "  popl %ebx\n"
    "  popl %ebp\n"
    "  ret\n"
    ".globl _vesk_guard_jump\n"
    "_vesk_guard_jump:\n"
    "  movl 4(%esp), %eax\n"
    "  movl 0(%eax), %esp\n"
    "  movl 4(%eax), %ebp\n"
    "  jmp _vesk_guard_resume\n");

// Called for every exception that reaches the guard's record, and while the
// stack is unwound past it.
EXCEPTION_DISPOSITION __cdecl vesk_guard_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*) {
  if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
  if (!contained(record->ExceptionCode)) return ExceptionContinueSearch;
  GuardState* state = static_cast<GuardFrame*>(frame)->state;
  // A second fault, raised by an unwind handler beneath the guard, resumes at
  // once: the unwind under way is abandoned with the stack it runs on.
  if (!state->caught) {
    state->caught = 1;
    state->code = record->ExceptionCode;
    state->address = DWORD(reinterpret_cast<uintptr_t>(record->ExceptionAddress));
    vesk_guard_unwind(frame);
  }
  vesk_guard_jump(state);
}

namespace detail {
HRESULT runContained(ContainedThunk thunk, void* invocation, Fault& fault) {
  GuardState state{};
  const HRESULT hr = vesk_guarded_call(thunk, invocation, &state);
  fault = state.caught ? Fault{true, state.code, state.address} : Fault{};
  if (fault.caught && fault.code == EXCEPTION_STACK_OVERFLOW && !restoreStackGuard()) endWithoutStackGuard();
  return hr;
}
}  // namespace detail

Error crashError(TextView who, TextView operation, const Fault& fault) {
  return Error(int32_t(fault.code),
               Text(who) + u" crashed in " + Text(operation) + u" (exception " + hex(fault.code) + u" at " +
                   hex(uint32_t(fault.address)) + u")");
}

void releaseContained(IUnknown* object) {
  if (!object) return;
  auto release = [object]() -> HRESULT {
    object->Release();
    return S_OK;
  };
  Fault ignored;
  callContained(release, ignored);
}

}  // namespace vesk
