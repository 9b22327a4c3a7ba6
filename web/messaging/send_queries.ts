import { useCallback, useContext, useEffect, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { useAppStore } from '../app/navigation';
import { clock } from '../app/platform';
import { RealtimeContext, type RealtimeValue } from '../app/realtime';
import { notifyError } from '../app/query';
import * as api from './api';
import { applySentMessage } from './lib/sent_message';
import { localOutbox } from './local_outbox';
import { createOutboxRetry, type OutboxRetry } from './lib/outbox_retry';
import { sendOrQueue, type SendOrQueueInput, type SendOutcome } from './lib/send_or_queue';
import type { MessageOutbox } from './lib/outbox_port';
import { useMessagingServices } from './realtime_context';
import type { SendMessageInput } from './types';

export const sendStoredMessage = (input: SendMessageInput) =>
  api.sendMessage(input.channelId, input.content, input.attachmentIds, input.parentMessageId, input.replyToMessageId, input.clientMessageId);

export interface UseSendOrQueueOptions {
  /** Called with the member's text when the server refuses the send, so the composer can put it back. */
  onSendFailed?(text: string, input: SendOrQueueInput, error: unknown): void;
}

let socketOf: () => RealtimeValue['socket'] = () => null;
const retries = new WeakMap<MessageOutbox, OutboxRetry>();

/** One retry loop per outbox, shared by every composer. */
function retryFor(outbox: MessageOutbox): OutboxRetry | null {
  const flush = outbox.flush?.bind(outbox);
  if (!flush) return null;
  let retry = retries.get(outbox);
  if (!retry) {
    const store = useAppStore.getState;
    retry = createOutboxRetry({
      clock: { now: () => clock().now(), sleep: (ms) => clock().sleep(ms), setTimer: (cb, ms) => clock().setTimer(cb, ms), clearTimer: (h) => clock().clearTimer(h) },
      socketConnected: () => socketOf()?.connected === true,
      flush,
      count: () => outbox.count(),
      setConnection: (state) => store().setConnection(state),
      setPendingCount: (count) => store().setPendingCount(count),
    });
    retries.set(outbox, retry);
  }
  return retry;
}

/**
 * How every composer sends: online now, offline into the app's outbox (or the
 * one the services provider gives); `isPending` while an online send is in flight.
 */
export function useSendOrQueue(options: UseSendOrQueueOptions = {}) {
  const client = useQueryClient();
  const outbox = useMessagingServices().outbox ?? localOutbox;
  const [inFlight, setInFlight] = useState(0);
  const { onSendFailed } = options;
  const socket = useContext(RealtimeContext)?.socket ?? null;
  useEffect(() => {
    if (socket) socketOf = () => socket;
  }, [socket]);

  const send = useCallback(
    async (input: SendOrQueueInput): Promise<SendOutcome> => {
      const store = useAppStore.getState;
      return sendOrQueue(input, {
        client,
        outbox,
        isBrowserOnline: () => typeof navigator === 'undefined' || navigator.onLine !== false,
        connection: () => store().connection,
        setConnection: (state) => store().setConnection(state),
        setPendingCount: (count) => store().setPendingCount(count),
        send: async (request) => {
          setInFlight((n) => n + 1);
          try {
            return await sendStoredMessage(request);
          } finally {
            setInFlight((n) => n - 1);
          }
        },
        onSent: (request, message) => applySentMessage(client, request, message),
        notifyFailure: notifyError,
        onSendFailed,
        onQueued: () => retryFor(outbox)?.start(),
      });
    },
    [client, outbox, onSendFailed],
  );
  return { sendOrQueue: send, isPending: inFlight > 0 };
}
