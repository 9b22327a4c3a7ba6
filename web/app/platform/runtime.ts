/**
 * The one place that knows whether the page runs inside the desktop shell.
 * The shell injects its command bridge as `window.__ZENTROVA_ONE__` before any
 * script runs; a plain browser has none. Everything else asks here.
 */

export type ShellUnlisten = () => void;

/** Keyed JSON arguments, or the raw bytes of a body (then `options.headers` carries its headers). */
export type ShellArgs = Record<string, unknown> | Uint8Array;

export interface ShellInvokeOptions {
  headers?: Record<string, string>;
}

export interface ShellBridge {
  invoke(command: string, args?: ShellArgs, options?: ShellInvokeOptions): Promise<unknown>;
  listen(event: string, handler: (event: { payload: unknown }) => void): Promise<ShellUnlisten>;
}

type BridgeWindow = { __ZENTROVA_ONE__?: ShellBridge };

function readBridge(): ShellBridge | null {
  if (typeof window === 'undefined') return null;
  const bridge = (window as unknown as BridgeWindow).__ZENTROVA_ONE__;
  return bridge && typeof bridge.invoke === 'function' ? bridge : null;
}

/** True when the page runs inside the desktop shell (its command bridge is present). */
export function isDesktopShell(): boolean {
  return readBridge() !== null;
}

/** Calls a shell command; fails when there is no shell. */
export function invokeShell<T = unknown>(command: string, args?: ShellArgs, options?: ShellInvokeOptions): Promise<T> {
  const bridge = readBridge();
  if (!bridge) return Promise.reject(new Error(`Desktop shell is not available for ${command}`));
  return bridge.invoke(command, args, options) as Promise<T>;
}

/** Listens to a shell event; outside the shell the listener never fires. */
export async function listenShell(event: string, handler: (payload: unknown) => void): Promise<ShellUnlisten> {
  const bridge = readBridge();
  if (!bridge || typeof bridge.listen !== 'function') return () => {};
  return bridge.listen(event, (e) => handler(e?.payload));
}
