/*
 * i386 trampolines that call the library's routines from a stack that sits a chosen number of
 * bytes past a 16-byte boundary, as a host that keeps only the 4-byte alignment of the i386
 * calling convention may call them.
 *
 * Every exported routine gets an entry of the same name here, so that a program linked against
 * this object calls the trampoline instead. The entry loads its routine's index and jumps to
 * palvek_forward, which copies the caller's argument words onto a new stack area whose address
 * at the call instruction is 16k + offset and calls the routine itself. The caller removes its
 * own arguments (cdecl), so the copy is simply dropped afterwards; EAX (integer results) comes
 * back unchanged.
 */

/* Argument words copied on every call: more than the longest argument list of the interface
 * (texts add one length word each). Words beyond a routine's own list lie in the caller's
 * frame and are only read. */
#define FORWARD_WORDS 64

        .text

/* Forwarded calls: EAX holds the routine's index. */
        .p2align 4
        .type   palvek_forward, @function
palvek_forward:
        pushl   %ebp
        movl    %esp, %ebp              /* 4(%ebp): return address, 8(%ebp): first argument */
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        andl    $-16, %esp              /* the helpers below are ordinary C */
        subl    $16, %esp
        movl    %eax, (%esp)
        call    palvek_misaligned_target
        movl    %eax, %ebx              /* the routine's address */
        call    palvek_misaligned_offset
        andl    $-16, %esp
        subl    $(4 * FORWARD_WORDS + 16), %esp
        addl    %eax, %esp              /* ESP = 16k + offset at the call */
        leal    8(%ebp), %esi
        movl    %esp, %edi
        movl    $FORWARD_WORDS, %ecx
        cld
        rep movsl
        call    *%ebx
        leal    -12(%ebp), %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret
        .size   palvek_forward, . - palvek_forward

/* ESP modulo 16 at the instruction that called this routine: the check that the forwarding
 * really misaligns. */
        .globl  palvek_misaligned_stack_probe
        .hidden palvek_misaligned_stack_probe
        .type   palvek_misaligned_stack_probe, @function
palvek_misaligned_stack_probe:
        leal    4(%esp), %eax
        andl    $15, %eax
        ret
        .size   palvek_misaligned_stack_probe, . - palvek_misaligned_stack_probe

/* The probe, called through the forwarding like a routine (index -1). */
        .globl  palvek_misaligned_probe_call
        .hidden palvek_misaligned_probe_call
        .type   palvek_misaligned_probe_call, @function
palvek_misaligned_probe_call:
        movl    $-1, %eax
        jmp     palvek_forward
        .size   palvek_misaligned_probe_call, . - palvek_misaligned_probe_call

#define PALVEK_TRAMPOLINE(name, index) \
        .globl  name;                  \
        .type   name, @function;       \
name:                                  \
        movl    $index, %eax;          \
        jmp     palvek_forward;        \
        .size   name, . - name;

#include "misaligned_names.inc"

        .section .note.GNU-stack, "", @progbits
