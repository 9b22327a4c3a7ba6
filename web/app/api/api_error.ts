import { cleanServerText, knownTextMessage, statusMessage } from './error_messages';

/**
 * The error of every REST call. `message` is already fit to show a person:
 * a known server text's sentence, else the cleaned server text, else the
 * status's sentence — never empty.
 */
export class ApiError extends Error {
  readonly status: number;
  readonly rawMessage: string;
  readonly code?: string;

  /**
   * `text` is what the message is made from; `rawMessage` defaults to it (a
   * download failure keeps the server's body there while its message names
   * the action).
   */
  constructor(status: number, text: string, rawMessage: string = text, code?: string) {
    super(knownTextMessage(text) ?? cleanServerText(text) ?? statusMessage(status));
    this.name = 'ApiError';
    this.status = status;
    this.rawMessage = rawMessage;
    if (code !== undefined) this.code = code;
  }
}

export function isApiError(error: unknown): error is ApiError {
  return error instanceof ApiError;
}
