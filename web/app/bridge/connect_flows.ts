import { clock, readStoredValue, writeStoredValue } from '../platform';

/**
 * Connections to outside providers (mailboxes, social accounts) that this
 * client started. The provider's return comes back as a deep link that names
 * no flow, so a token in it is accepted only while a connection of that kind,
 * started here, is pending and not yet expired; accepting it finishes the
 * flow. A link crafted elsewhere, arriving when the member started nothing,
 * cannot attach an account.
 */

export type ConnectFlowKind = 'email' | 'social';

type PendingFlows = Partial<Record<ConnectFlowKind, number>>;

const STORAGE_KEY = 'zentrova-one:pendingConnectFlows';
/** A consent page left open longer than this has to be started again. */
export const CONNECT_FLOW_LIFETIME_MS = 30 * 60_000;

function read(): PendingFlows {
  try {
    const parsed: unknown = JSON.parse(readStoredValue(STORAGE_KEY) ?? '{}');
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as PendingFlows) : {};
  } catch {
    return {};
  }
}

function write(flows: PendingFlows): void {
  writeStoredValue(STORAGE_KEY, Object.keys(flows).length ? JSON.stringify(flows) : null);
}

/** Records that this client is opening a provider's consent page for `kind`; starting again renews the flow. */
export function beginConnectFlow(kind: ConnectFlowKind): void {
  write({ ...read(), [kind]: clock().now() });
}

/** True (once) when a flow of that kind started here is pending and not expired; it is then finished. */
export function acceptConnectFlow(kind: ConnectFlowKind): boolean {
  const flows = read();
  const startedAt = flows[kind];
  const live = typeof startedAt === 'number' && clock().now() - startedAt < CONNECT_FLOW_LIFETIME_MS;
  delete flows[kind];
  write(flows);
  return live;
}
