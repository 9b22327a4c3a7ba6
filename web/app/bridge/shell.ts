import {
  invokeShell,
  isDesktopShell as shellPresent,
  listenShell,
  type ShellArgs,
  type ShellInvokeOptions,
  type ShellUnlisten,
} from '../platform';

/**
 * The page's side of the desktop bridge: named commands with one answer or
 * one rejection, and named events. Outside the shell `invoke` rejects and
 * `listen` never fires, so every caller keeps a browser fallback.
 */

export type Unlisten = ShellUnlisten;

/** True when the page runs inside the desktop shell. */
export function isDesktopShell(): boolean {
  return shellPresent();
}

/** Calls a shell or plug-in command ("get_deep_link", "plugin:sql|select", ...). */
export function invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T> {
  return invokeShell<T>(command, args);
}

/** Calls a command that takes a raw body ("save_blob"), with text headers. */
export function invokeWithBody<T = unknown>(command: string, body: Uint8Array, headers: Record<string, string>): Promise<T> {
  const options: ShellInvokeOptions = { headers };
  const args: ShellArgs = body;
  return invokeShell<T>(command, args, options);
}

/** Listens to a shell event by name; the answer stops listening. */
export function listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  return listenShell(event, (payload) => handler(payload as T));
}
