import { registerCallMessagePoster, registerOutbox } from '../app/realtime';
import { sendCallMessage } from './api';
import { localOutbox } from './local_outbox';

/**
 * What messaging hands the app at start-up besides its realtime handlers: its
 * offline outbox (flushed on every connect) and how a call record is posted
 * into a conversation when a call goes unanswered. Answers the function that
 * takes them back.
 */
export function startMessaging(): () => void {
  const offs = [
    registerOutbox(localOutbox.access),
    registerCallMessagePoster((channelId, record) => sendCallMessage(channelId, record)),
  ];
  return () => offs.forEach((off) => off());
}
