import { invoke } from './shell';

/**
 * Typed wrappers of the shell's plug-in commands, named as the permission
 * tables list them ("plugin:<name>|<command>"). Each rejects with the
 * plug-in's error text.
 */

export const http = {
  /** Opens a request; answers its resource id. */
  fetch: (clientConfig: {
    method: string;
    url: string;
    headers: Array<[string, string]>;
    data: number[] | null;
  }) => invoke<number>('plugin:http|fetch', { clientConfig }),
  fetchSend: (rid: number) =>
    invoke<{ status: number; statusText?: string; headers?: Array<[string, string]>; url?: string; rid: number }>(
      'plugin:http|fetch_send',
      { rid },
    ),
  fetchReadBody: (rid: number) => invoke<unknown>('plugin:http|fetch_read_body', { rid }),
  fetchCancel: (rid: number) => invoke<void>('plugin:http|fetch_cancel', { rid }),
};

/** A SQL parameter as the plug-in binds it. */
export type SqlValue = string | number | boolean | null;

export const sql = {
  /** Opens the database (applying its migrations); answers the URL. */
  load: (db: string) => invoke<string>('plugin:sql|load', { db }),
  /** Runs one statement; answers [rows affected, last insert id]. */
  execute: (db: string, query: string, values: readonly SqlValue[] = []) =>
    invoke<[number, number]>('plugin:sql|execute', { db, query, values }),
  /** Runs one query; answers its rows as objects keyed by column name. */
  select: <Row = Record<string, unknown>>(db: string, query: string, values: readonly SqlValue[] = []) =>
    invoke<Row[]>('plugin:sql|select', { db, query, values }),
  close: (db?: string) => invoke<boolean>('plugin:sql|close', db === undefined ? {} : { db }),
};

export const clipboard = {
  writeText: (text: string) => invoke<void>('plugin:clipboard-manager|write_text', { text }),
};

export const opener = {
  openUrl: (url: string) => invoke<void>('plugin:opener|open_url', { url }),
};

export type DialogKind = 'info' | 'warning' | 'error';

interface MessageOptions {
  title?: string;
  kind?: DialogKind;
}

interface ConfirmOptions extends MessageOptions {
  okLabel?: string;
  cancelLabel?: string;
}

/** The shell answers a message dialog with the label of the button pressed. */
const pressed = (label: string) => (answer: unknown) => answer === label;

export const dialog = {
  /** A message with one button. */
  message: (message: string, options: MessageOptions = {}) =>
    invoke<string>('plugin:dialog|message', { message, ...options, buttons: 'Ok' }).then(() => undefined),
  /** A Yes/No question; true for Yes. */
  ask: (message: string, options: MessageOptions = {}) =>
    invoke<string>('plugin:dialog|message', { message, ...options, buttons: 'YesNo' }).then(pressed('Yes')),
  /** An OK/Cancel question, with the buttons' own labels when given; true for OK. */
  confirm: (message: string, { okLabel = 'Ok', cancelLabel = 'Cancel', ...options }: ConfirmOptions = {}) =>
    invoke<string>('plugin:dialog|message', { message, ...options, buttons: { OkCancelCustom: [okLabel, cancelLabel] } }).then(pressed(okLabel)),
};

/** What the updater answers when a newer version is published (null when there is none). */
export interface UpdateMetadata {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string | null;
  body?: string | null;
}

export const updater = {
  check: () => invoke<UpdateMetadata | null>('plugin:updater|check', {}),
  download: (rid: number, onEvent?: unknown) => invoke<void>('plugin:updater|download', { rid, onEvent }),
  install: (rid: number) => invoke<void>('plugin:updater|install', { rid }),
  downloadAndInstall: (rid: number, onEvent?: unknown) =>
    invoke<void>('plugin:updater|download_and_install', { rid, onEvent }),
};

export const process = {
  restart: () => invoke<void>('plugin:process|restart', {}),
  exit: (code = 0) => invoke<void>('plugin:process|exit', { code }),
};
