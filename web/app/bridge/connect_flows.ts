import { clock } from '../platform/clock';
import { readStoredValue, writeStoredValue } from '../platform/web_storage';

/**
 * Connections to outside providers (mailboxes, social accounts) that this
 * client started. The provider's return comes back as a deep link; a token in
 * it is accepted only when the link names, by its `state`, a flow started here
 * and not yet finished, so a link crafted elsewhere cannot attach an account.
 */

export type ConnectFlowKind = 'email' | 'social';

interface PendingFlow {
  kind: ConnectFlowKind;
  state: string;
  startedAt: number;
}

const STORAGE_KEY = 'zentrova-one:pendingConnectFlows';
/** A consent page left open longer than this has to be started again. */
export const CONNECT_FLOW_LIFETIME_MS = 30 * 60_000;

function read(): PendingFlow[] {
  try {
    const parsed: unknown = JSON.parse(readStoredValue(STORAGE_KEY) ?? '[]');
    return Array.isArray(parsed) ? (parsed as PendingFlow[]) : [];
  } catch {
    return [];
  }
}

function live(flows: PendingFlow[]): PendingFlow[] {
  const now = clock().now();
  return flows.filter((flow) => now - flow.startedAt < CONNECT_FLOW_LIFETIME_MS);
}

function write(flows: PendingFlow[]): void {
  writeStoredValue(STORAGE_KEY, flows.length ? JSON.stringify(flows) : null);
}

/**
 * Records a connection this client starts; answers the `state` to hand to
 * the server's connect call, which returns it in the provider's deep link.
 */
export function beginConnectFlow(kind: ConnectFlowKind): string {
  const state = crypto.randomUUID();
  write([...live(read()), { kind, state, startedAt: clock().now() }]);
  return state;
}

/** True (once) when `state` names a live flow of that kind started here; it is then finished. */
export function acceptConnectFlow(kind: ConnectFlowKind, state: string | null): boolean {
  const flows = live(read());
  const index = state ? flows.findIndex((flow) => flow.kind === kind && flow.state === state) : -1;
  if (index !== -1) flows.splice(index, 1);
  write(flows);
  return index !== -1;
}
