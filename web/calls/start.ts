import { registerRealtimeHandlers } from '../app/realtime';
import { callsRealtimeHandlers } from './ringing/ringing';

/** What calls hands the app at start-up: the ring of outgoing calls on every realtime connection. */
export function startCalls(): () => void {
  return registerRealtimeHandlers(callsRealtimeHandlers);
}
