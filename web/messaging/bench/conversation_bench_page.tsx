/**
 * Bench page: the conversation list under React's profiler, fed from memory. The script
 * conversation_bench.mjs drives it through `window.conversationBench`.
 */
import { Profiler, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { flushSync } from 'react-dom';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import '../../app/styles.css';
import { ConversationList, type ConversationItemProps } from '../components/conversation';
import type { Message } from '../types';

const TEXTS = [
  'Morning! The build is green again.',
  'Can someone review <@u2> changes to the **release notes** before lunch?',
  'Deploy steps:\n```sh\nnpm ci\nnpm run build\n```',
  'Thanks, that works for me. Let us talk on Thursday about the plan and the _next_ sprint.',
  '~~old idea~~ new idea: keep the drafts per conversation',
];
const users = new Map([
  ['u1', { id: 'u1', email: 'me@bench.test', firstName: 'Mia', lastName: 'Stone' }],
  ['u2', { id: 'u2', email: 'ana@bench.test', firstName: 'Ana', lastName: 'Lee' }],
  ['u3', { id: 'u3', email: 'bo@bench.test', firstName: 'Bo', lastName: 'Park' }],
]);
const itemProps: ConversationItemProps = { viewer: users.get('u1')!, users, onQuoteReply: () => {}, onForward: () => {}, canCreateTask: true };

function message(n: number): Message {
  const at = new Date(Date.UTC(2026, 0, 1) + n * 60_000).toISOString();
  return {
    id: `m${n}`, channelId: 'c1', senderId: `u${(n % 3) + 1}`, parentMessageId: null, content: `${TEXTS[n % TEXTS.length]} (#${n})`,
    metadata: null, attachments: [], reactions: n % 4 === 0 ? [{ emoji: '👍', userId: 'u2' }] : [], createdAt: at, updatedAt: at,
  };
}
const range = (from: number, to: number) => Array.from({ length: Math.max(0, to - from) }, (_, i) => message(from + i));

const commits: Array<{ phase: string; duration: number; at: number }> = [];
let setMessages: (update: (now: Message[]) => Message[]) => void = () => {};
let total = 0;
let oldest = 0;

function Bench() {
  const [messages, set] = useState<Message[]>([]);
  setMessages = set;
  const [loadingOlder, setLoading] = useState(false);
  const loadOlder = async () => {
    setLoading(true);
    await new Promise((resolve) => setTimeout(resolve, 30));
    const from = Math.max(0, oldest - 50);
    const page = range(from, oldest);
    oldest = from;
    set((now) => [...page, ...now]);
    setLoading(false);
  };
  return (
    <div style={{ height: '100vh', display: 'flex', flexDirection: 'column' }}>
      <Profiler id="list" onRender={(_id, phase, duration) => commits.push({ phase, duration, at: performance.now() })}>
        <ConversationList
          conversationKey="c1" messages={messages} itemProps={itemProps} hasOlder={oldest > 0} loadingOlder={loadingOlder}
          loadOlder={loadOlder} emptyText="No messages yet."
        />
      </Profiler>
    </div>
  );
}

const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
createRoot(document.getElementById('root')!).render(<QueryClientProvider client={client}><Bench /></QueryClientProvider>);

const frames = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));

declare global {
  interface Window {
    conversationBench: {
      load(count: number, of?: number): Promise<void>;
      append(): Promise<number>;
      commitsSince(at: number): number[];
    };
  }
}

window.conversationBench = {
  /** Shows the newest `count` of `of` messages (older ones arrive page by page). */
  async load(count, of = count) {
    total = of;
    oldest = of - count;
    flushSync(() => setMessages(() => range(oldest, of)));
    await frames();
  },
  /** Appends one message as a realtime event would; answers the commit time it took (all commits until it settled). */
  async append() {
    const start = performance.now();
    flushSync(() => setMessages((now) => [...now, message(total++)]));
    await frames();
    return commits.filter((c) => c.at >= start).reduce((sum, c) => sum + c.duration, 0);
  },
  commitsSince: (at) => commits.filter((c) => c.at >= at).map((c) => c.duration),
};
