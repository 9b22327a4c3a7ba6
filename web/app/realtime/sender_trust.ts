/**
 * Who sent an event is only believed where the server says it. For relayed
 * client messages the server writes the sender's user id from the token into
 * one field; anything else in the payload that claims a sender was written
 * by the other client and is dropped. An event of these kinds without the
 * server's field is dropped whole.
 */

/** Event → the field(s) the server stamps with the sender's user id. */
export const STAMPED_SENDER_FIELDS: Readonly<Record<string, readonly string[]>> = {
  typing: ['userId'],
  presence: ['userId'],
  'read-receipt': ['userId'],
  'call.response': ['userId'],
  'call.incoming': ['callerId', 'userId'],
};

/** Fields by which a payload may claim who sent it. */
const SENDER_CLAIMS = ['userId', 'senderId', 'callerId', 'fromUserId', 'actorId', 'sender'] as const;

type Payload = Record<string, unknown>;

/** The payload handlers may rely on, or null when it carries no sender the server stamped. */
export function trustedPayload(event: string, payload: unknown): unknown {
  const stamped = STAMPED_SENDER_FIELDS[event];
  if (!stamped) return payload;
  if (!payload || typeof payload !== 'object' || Array.isArray(payload)) return null;
  const source = payload as Payload;
  const sender = source[stamped[0]!];
  if (typeof sender !== 'string' || sender === '') return null;
  const out: Payload = { ...source };
  for (const claim of SENDER_CLAIMS) if (!stamped.includes(claim)) delete out[claim];
  for (const field of stamped) out[field] = sender;
  return out;
}
