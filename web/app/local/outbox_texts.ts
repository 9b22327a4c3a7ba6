/** Texts the outbox shows the member. */

export const outboxRefusedText = (count: number, reason: string) =>
  count === 1
    ? `A message you wrote offline couldn't be sent: ${reason} It is kept under unsent messages.`
    : `${count} messages you wrote offline couldn't be sent: ${reason} They are kept under unsent messages.`;

export const OUTBOX_REFUSED_FALLBACK = 'The server refused it.';
