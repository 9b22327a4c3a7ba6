/**
 * The rules that turn server texts, statuses and platform errors into
 * sentences a person can act on. Used by `ApiError` at construction and by
 * `humanizeError` for any other failure.
 */

export const DEFAULT_ERROR_MESSAGE = 'Something went wrong. Please try again.';
export const UNREACHABLE_MESSAGE = "Can't reach the server — check your connection and try again.";
export const SESSION_EXPIRED_MESSAGE = 'Your session has expired — please sign in again.';

/** Media and platform errors, matched by the error's exact name. */
export const MEDIA_ERROR_MESSAGES: Readonly<Record<string, string>> = {
  NotAllowedError:
    'Permission was denied. Check that the app is allowed to use your camera and microphone in system settings.',
  NotFoundError: 'No camera or microphone was found — check that your device is connected.',
  DevicesNotFoundError: 'No camera or microphone was found — check that your device is connected.',
  NotReadableError: 'The camera or microphone is already in use by another app. Close it and try again.',
  TrackStartError: 'The camera or microphone is already in use by another app. Close it and try again.',
  OverconstrainedError: "The selected camera or microphone isn't available — try a different device.",
  SecurityError: 'This action needs a secure connection.',
  TimeoutError: 'That took too long — please try again.',
  NetworkError: UNREACHABLE_MESSAGE,
};

/** Known server texts, tried in order; the first match gives the sentence. */
const SERVER_TEXT_RULES: ReadonlyArray<readonly [RegExp, string]> = [
  [
    /access has been revoked|account.*(inactive|revoked|disabled)|user.*(inactive|revoked|disabled)/i,
    'Your access has been revoked. Contact your administrator.',
  ],
  [
    /invalid credentials/i,
    'Incorrect email or password. If you were invited, use the temporary password from your invite email.',
  ],
  [/current password is incorrect/i, 'The password you entered is incorrect.'],
  [/email already in use|already registered/i, 'An account with this email already exists — try signing in instead.'],
  [/invalid or expired (reset code|otp|code|token)/i, 'That code is invalid or has expired — request a new one.'],
  [/password must (be at least|be longer than or equal to|contain at least) 12/i, 'Password must be at least 12 characters.'],
  [/must be an email|invalid email/i, 'Enter a valid email address.'],
  [/no employee record/i, 'Request HR to add your employee details to access this feature.'],
  [
    /forbidden|insufficient (permissions?|rights)|permission denied|access denied|not (a )?member of/i,
    "You don't have permission to do that.",
  ],
  [/^unauthorized$/i, SESSION_EXPIRED_MESSAGE],
  [/jwt expired|token (is )?expired|session (has )?expired/i, SESSION_EXPIRED_MESSAGE],
  [/too many requests|rate limit|throttl/i, 'Too many attempts — please try again in a moment.'],
  [
    /payload too large|entity too large|file (is )?too large|exceeds? the (maximum|max)( allowed)? (file )?size/i,
    'That file is too large to upload.',
  ],
  [/unsupported (media|file) type|file type (is )?not (allowed|supported)/i, "That file type isn't supported."],
  [/employee.*email.*already exists/i, 'An employee with this email already exists.'],
  [/duplicate key|unique constraint|already (exists|taken|in use)/i, 'That already exists — try a different value.'],
  [
    /\b(peer|target) not (found|in a room|in the same room)\b|peer has no connection/i,
    'The call connection was lost — please leave and rejoin the meeting.',
  ],
];

/** Validation messages rewritten piece by piece; null drops the piece. */
const VALIDATION_RULES: ReadonlyArray<readonly [RegExp, string | null]> = [
  [/^(\w[\w ]*?) should not be empty$/i, '$1 is required'],
  [/^(\w[\w ]*?) must be longer than or equal to (\d+) characters$/i, '$1 must be at least $2 characters'],
  [/^(\w[\w ]*?) must be shorter than or equal to (\d+) characters$/i, '$1 must be at most $2 characters'],
  [/^(\w[\w ]*?) must be (a|an) (email|valid email)$/i, 'Enter a valid email address'],
  [/^(\w[\w ]*?) must be (a|an) \w+$/i, '$1 is invalid'],
  [/^(\w[\w ]*?) should not exist$/i, null],
  [/^property \w+ should not exist$/i, null],
];

/** Texts that show internals (statuses, network codes, markup, stack traces, addresses). */
const TECHNICAL_PATTERNS: readonly RegExp[] = [
  /\bstatus(code)?\s*[:=]?\s*\d{3}\b|\berror\s+\d{3}\b|\b\d{3}\s+(error|response)\b/i,
  /request failed/i,
  /failed to fetch|network ?error|econn\w*|enotfound|etimedout|eai_again|enoent|eacces|eperm|socket hang up|getaddrinfo|load failed|network connection was lost/i,
  /cannot (post|get|put|patch|delete|head|options)\b/i,
  /timed? ?out|upstream|nginx|bad gateway|service unavailable|gateway timeout|\(\d{3}\)/i,
  /<\/?(html|body|head|div|p|span|pre|h[1-6])\b|<!doctype/i,
  /syntaxerror|typeerror|referenceerror|rangeerror|unexpected token|unexpected end of (json|input)|json\.parse|did not match the expected pattern/i,
  /cannot read (propert|method)|undefined is not|null is not|is not a function|is not defined/i,
  /websocket|rtcpeer|signalingstate|\bsdp\b|ice ?(candidate|server|restart)|dtls|ssl role|\bsfu\b/i,
  /https?:\/\/|localhost:\d|127\.0\.0\.1|0\.0\.0\.0/i,
  /\{"?[a-z_]+"?\s*:/i,
  /^\s*(uncaught )?\w*(error|exception)\s*:/i,
  /^\s*at\s+[\w<>.]+\s*\(/im,
  /\[object object\]/i,
  // a source position: file name with a common language's extension, a colon and a line
  /\w\.(js|jsx|ts|tsx|mjs|py|rb|java|go|rs):\d+/,
  /0x[0-9a-f]{4,}/i,
  /traceback|stack ?trace|core dumped|segfault/i,
];

const STATUS_MESSAGES: Readonly<Record<number, string>> = {
  0: UNREACHABLE_MESSAGE,
  400: 'Please check the details and try again.',
  422: 'Please check the details and try again.',
  401: SESSION_EXPIRED_MESSAGE,
  403: "You don't have permission to do that.",
  404: "We couldn't find that — it may have been removed.",
  409: 'That conflicts with something that already exists.',
  413: 'That file is too large to upload.',
  415: "That file type isn't supported.",
  429: 'Too many attempts — please try again in a moment.',
};

export function isTechnicalText(text: string): boolean {
  return text.length > 180 || TECHNICAL_PATTERNS.some((pattern) => pattern.test(text));
}

export function serverTextMessage(text: string): string | null {
  for (const [pattern, sentence] of SERVER_TEXT_RULES) if (pattern.test(text)) return sentence;
  return null;
}

/**
 * True for a joined list of validation messages ("name should not be empty,
 * email must be an email"): its pieces are rewritten one by one, so one
 * piece's known sentence does not hide the others.
 */
export function isValidationList(text: string): boolean {
  const pieces = text.replace(/\s+/g, ' ').trim().split(', ');
  return pieces.length > 1 && pieces.every((piece) => VALIDATION_RULES.some(([pattern]) => pattern.test(piece)));
}

/** The sentence for a server text: a validation list piece by piece, else a known text's rule. */
export function knownTextMessage(text: string): string | null {
  if (isValidationList(text)) return cleanServerText(text);
  return serverTextMessage(text);
}

function rewriteValidation(piece: string): string {
  for (const [pattern, replacement] of VALIDATION_RULES) {
    if (pattern.test(piece)) return replacement === null ? '' : piece.replace(pattern, replacement);
  }
  return piece;
}

/** The server's own text made presentable, or null when it is empty or technical. */
export function cleanServerText(raw: string): string | null {
  const collapsed = raw.replace(/\s+/g, ' ').trim();
  if (!collapsed || isTechnicalText(collapsed)) return null;
  const rewritten = collapsed.includes(', ')
    ? collapsed
        .split(', ')
        .map(rewriteValidation)
        .filter((piece) => piece !== '')
        .join('; ')
    : rewriteValidation(collapsed);
  if (!rewritten || isTechnicalText(rewritten)) return null;
  const capitalised = rewritten.charAt(0).toUpperCase() + rewritten.slice(1);
  return /[.!?…]$/.test(capitalised) ? capitalised : `${capitalised}.`;
}

export function statusMessage(status: number): string {
  if (status >= 500) return 'Something went wrong on our end — please try again in a moment.';
  return STATUS_MESSAGES[status] ?? DEFAULT_ERROR_MESSAGE;
}
