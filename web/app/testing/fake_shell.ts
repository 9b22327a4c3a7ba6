/** A stand-in for the shell's command bridge: commands answered by a handler, events emitted by the test. */

export interface ShellCall {
  command: string;
  args: unknown;
  options: unknown;
}

type Handler = (command: string, args: unknown, options: unknown) => unknown;

export function installFakeShell(handler: Handler = () => null) {
  const calls: ShellCall[] = [];
  const listeners = new Map<string, Set<(event: { payload: unknown }) => void>>();
  const bridge = {
    invoke: async (command: string, args?: unknown, options?: unknown) => {
      calls.push({ command, args, options });
      return handler(command, args, options);
    },
    listen: async (event: string, callback: (event: { payload: unknown }) => void) => {
      const set = listeners.get(event) ?? new Set();
      set.add(callback);
      listeners.set(event, set);
      return () => set.delete(callback);
    },
  };
  (window as unknown as { __ZENTROVA_ONE__?: unknown }).__ZENTROVA_ONE__ = bridge;
  return {
    calls,
    commands: () => calls.map((call) => call.command),
    emit: (event: string, payload: unknown) => listeners.get(event)?.forEach((callback) => callback({ payload })),
    listenerCount: (event: string) => listeners.get(event)?.size ?? 0,
  };
}

export function removeFakeShell(): void {
  delete (window as unknown as { __ZENTROVA_ONE__?: unknown }).__ZENTROVA_ONE__;
}
