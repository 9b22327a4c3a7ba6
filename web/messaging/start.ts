import { registerCallMessagePoster, registerOutbox, registerRealtimeHandlers } from '../app/realtime';
import { sendCallMessage } from './api';
import { localOutbox } from './local_outbox';
import { messagingRealtimeHandlers } from './realtime';

/**
 * What messaging hands the app at start-up: its realtime handlers (the
 * conversation caches follow live events whether or not a conversation is on
 * screen), its offline outbox (flushed on every connect) and how a call record is posted into a conversation when a call
 * goes unanswered. Answers the function that takes them back.
 */
export function startMessaging(): () => void {
  const offs = [
    registerRealtimeHandlers(messagingRealtimeHandlers),
    registerOutbox(localOutbox.access),
    registerCallMessagePoster((channelId, record) => sendCallMessage(channelId, record)),
  ];
  return () => offs.forEach((off) => off());
}
