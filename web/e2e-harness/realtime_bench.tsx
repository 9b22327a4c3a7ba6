/**
 * Benchmark page (built with the test page, never part of the application):
 * a conversation of 1,000 cached messages on screen, then `message.created`
 * events at a steady rate through the real connection's event handling.
 * Reports the time of each patch, the longest event task and the long tasks
 * (over 50 ms) the browser saw, with their start times.
 */
import { createRoot } from 'react-dom/client';
import { QueryClient, QueryClientProvider, useInfiniteQuery } from '@tanstack/react-query';
import { flattenCursorPages, nextPageCursor, type CursorPage } from '../app/query/cursor_pages';
import { RealtimeConnection, type RealtimeSocket } from '../app/realtime/connection';
import { registerRealtimeHandlers } from '../app/realtime';
import { messageKeys } from '../messaging/keys';
import { messagingRealtimeHandlers } from '../messaging/realtime';
import type { ConnectionEnvironment } from '../app/realtime/connection';

const ORG = 'o1';
const CHANNEL = 'c1';
interface Message {
  id: string;
  channelId: string;
  senderId: string;
  content: string;
  createdAt: string;
}

const message = (n: number): Message => ({
  id: `m${n}`,
  channelId: CHANNEL,
  senderId: n % 3 ? 'u1' : 'u2',
  content: `Message number ${n} with a little text so the row has something to show`,
  createdAt: new Date(1_700_000_000_000 + n * 1000).toISOString(),
});

function seed(client: QueryClient): void {
  const pages: CursorPage<Message>[] = [];
  for (let p = 0; p < 20; p++) {
    const first = 1000 - (p + 1) * 50;
    pages.push({ items: Array.from({ length: 50 }, (_, i) => message(first + i)), nextCursor: p < 19 ? `p${p + 1}` : undefined });
  }
  client.setQueryData(messageKeys.channel(CHANNEL), { pages, pageParams: pages.map((_, i) => (i ? `p${i}` : undefined)) });
}

/** Rows drawn: the whole conversation, or the last screenful as a virtualised list draws it. */
let shownRows = 60;

function Conversation() {
  const query = useInfiniteQuery({
    queryKey: messageKeys.channel(CHANNEL),
    queryFn: async () => ({ items: [] as Message[] }),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: nextPageCursor,
    enabled: false,
    staleTime: Infinity,
  });
  const items = flattenCursorPages(query.data);
  return (
    <>
      <p id="count">{items.length}</p>
      <ol style={{ height: 400, overflow: 'auto' }}>
        {items.slice(-shownRows).map((m) => (
          <li key={m.id}>
            <b>{m.senderId}</b> {m.content}
          </li>
        ))}
      </ol>
    </>
  );
}

const noSocket: RealtimeSocket = { connected: false, active: false, io: { on: () => {} }, on: () => {}, emit: () => {}, connect: () => {}, disconnect: () => {} };

function environment(client: QueryClient): ConnectionEnvironment {
  const nothing = () => {};
  return {
    organisationId: ORG, client, url: 'http://bench', auth: async () => ({}), identity: async () => ({ sub: 'me', sid: 's' }),
    refreshToken: async () => null, getMe: async () => null, signOut: nothing, setConnection: nothing, setPendingCount: nothing,
    channelOnScreen: (id) => id === CHANNEL, incrementChannelUnread: nothing, setUserPresence: nothing, playNotificationSound: nothing,
    isBrowserOnline: () => true, onNotification: nothing, onConnectedChange: nothing, onOutgoingCall: nothing,
    createSocket: () => noSocket,
  };
}

async function run(rate: number, seconds: number, render: 'full' | 'window' | 'none' = 'window') {
  const client = new QueryClient();
  seed(client);
  shownRows = render === 'full' ? Infinity : 60;
  if (render !== 'none') {
    createRoot(document.getElementById('root')!).render(
      <QueryClientProvider client={client}>
        <Conversation />
      </QueryClientProvider>,
    );
  }
  await new Promise((r) => setTimeout(r, 500));
  // Messaging's handlers patch the conversation, as in the app.
  registerRealtimeHandlers(messagingRealtimeHandlers);
  const connection = new RealtimeConnection(environment(client));
  const longTasks: number[] = [];
  const longTaskAt: string[] = [];
  const observer = new PerformanceObserver((list) => list.getEntries().forEach((e) => {
    longTasks.push(e.duration);
    longTaskAt.push(`${Math.round(e.startTime - start)}:${Math.round(e.duration)}`);
  }));
  observer.observe({ type: 'longtask', buffered: false });
  let start = performance.now();
  const patches: number[] = [];
  const dispatchTasks: number[] = [];
  const total = rate * seconds;
  start = performance.now();
  let sent = 0;
  await new Promise<void>((done) => {
    const timer = setInterval(() => {
      const taskStart = performance.now();
      const due = Math.min(total, Math.floor(((taskStart - start) / 1000) * rate) + 1);
      while (sent < due) {
        const t0 = performance.now();
        connection.onServerEvent('message.created', message(1000 + sent));
        patches.push(performance.now() - t0);
        sent++;
      }
      dispatchTasks.push(performance.now() - taskStart);
      if (sent >= total) {
        clearInterval(timer);
        done();
      }
    }, 1000 / rate);
  });
  await new Promise((r) => setTimeout(r, 500));
  observer.disconnect();
  const sorted = [...patches].sort((a, b) => a - b);
  const pct = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
  return {
    events: patches.length,
    elapsedMs: Math.round(performance.now() - start - 500),
    cachedAtEnd: (client.getQueryData(messageKeys.channel(CHANNEL)) as { pages: CursorPage<Message>[] }).pages.reduce((n, p) => n + p.items.length, 0),
    patchMedianMs: pct(0.5),
    patchP95Ms: pct(0.95),
    patchMaxMs: sorted.at(-1)!,
    longestDispatchTaskMs: Math.max(...dispatchTasks),
    slowPatches: patches.map((ms, i) => [i, Math.round(ms)]).filter(([, ms]) => ms! > 5).slice(0, 10).map((p) => p.join(':')).join(' '),
    longTasksAt: longTaskAt.join(' '),
    longTasksOver50Ms: longTasks.length,
    longestLongTaskMs: Math.max(0, ...longTasks),
  };
}


(window as unknown as { runRealtimeBench: typeof run }).runRealtimeBench = run;
