/**
 * Development page for the message format: sample messages in the light and the dark theme side by
 * side, with the composer's aligned preview. Open /messaging-gallery.html on the dev server.
 */
import { StrictMode, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { cn } from '@zentrova-one/ui';
import {
  LinkPreviewCard,
  MessageBody,
  MessageFormatProvider,
  MessagePreview,
  linkCardUrl,
  type LinkPreview,
} from '../index';
import '../../app/styles.css';

const USERS = new Map([
  ['u_ana', { firstName: 'Ana', lastName: 'Lee' }],
  ['u_bo', { firstName: 'Bo', lastName: 'Park' }],
  ['u_cy', { firstName: 'Cy', lastName: 'Ode' }],
]);
const VIEWER = 'u_bo';

interface Sample {
  sender: string;
  time: string;
  content: string;
  preview?: LinkPreview;
}

const SAMPLES: Sample[] = [
  { sender: 'u_ana', time: '09:02', content: 'Morning <@u_bo>! The **release notes** are *almost* done — ~~Friday~~ ~Thursday~ it is.' },
  {
    sender: 'u_cy',
    time: '09:04',
    content: 'Checklist for today:\n- run the `db:migrate` job\n- ping @Ana about the ***blocking*** bug\n- update <@u_ghost> on the rollout\n1. staging\n2. production',
  },
  { sender: 'u_bo', time: '09:05', content: 'On it. See [the runbook](https://docs.example.dev/runbook) and ping me, @cy, if the **deploy** stalls.' },
  { sender: 'u_ana', time: '09:07', content: '> Ship small, ship often.\n# Rollout plan\nStage *one* starts at 10:00; mail ops@example.dev if anything breaks.' },
  {
    sender: 'u_cy',
    time: '09:10',
    content: 'The retry helper:\n```ts|retry\nexport async function retry<T>(fn: () => Promise<T>, times = 3): Promise<T> {\n  let last: unknown;\n  for (let attempt = 0; attempt < times; attempt++) {\n    try {\n      return await fn();\n    } catch (error) {\n      last = error; // try again\n    }\n  }\n  throw last;\n}\n```',
  },
  {
    sender: 'u_ana',
    time: '09:12',
    content: 'Story about the outage: https://news.example.dev/outage-report.',
    preview: {
      url: 'https://news.example.dev/outage-report',
      title: 'What we learned from the March outage',
      description: 'A look at the timeline, the root cause in the connection pool and the changes we made afterwards.',
      siteName: 'Example Engineering',
      imageUrl: 'local:chart',
    },
  },
  { sender: 'u_bo', time: '09:13', content: '```bash\nnpm ci && npm run build\n```\nThen `make test` — **all green** here.' },
  { sender: 'u_cy', time: '09:15', content: 'These stay text: [x](javascript:alert(1)), file:///etc/passwd, data:text/html,hi and ****.' },
];

/** A small local picture for the sample card. */
async function loadSampleImage(): Promise<Blob> {
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#3d5afe"/><path d="M8 50 L22 32 L34 40 L56 14" stroke="#fff" stroke-width="5" fill="none"/></svg>`;
  return new Blob([svg], { type: 'image/svg+xml' });
}

function Message({ sample }: { sample: Sample }) {
  const user = USERS.get(sample.sender)!;
  const own = sample.sender === VIEWER;
  const url = linkCardUrl({ content: sample.content });
  return (
    <div className={cn('flex gap-2', own && 'flex-row-reverse')}>
      <div className="flex size-8 shrink-0 items-center justify-center rounded-full bg-primary/15 text-xs font-semibold text-primary">
        {user.firstName[0]}
        {user.lastName[0]}
      </div>
      <div className={cn('flex min-w-0 max-w-[85%] flex-col', own && 'items-end')}>
        <div className="mb-0.5 text-xs text-text-muted">
          <span className="font-semibold text-text">{`${user.firstName} ${user.lastName}`}</span> · {sample.time}
        </div>
        <div
          className={cn(
            'min-w-0 rounded-xl px-3 py-2',
            own ? 'bg-primary text-primary-foreground' : 'border border-border bg-surface-elevated text-text',
          )}
        >
          <MessageBody content={sample.content} users={USERS} viewerId={VIEWER} viewerMentionName="Bo Park" isOwn={own} />
          {url && sample.preview && (
            <LinkPreviewCard url={url} isOwn={own} preview={sample.preview} loadImage={loadSampleImage} />
          )}
        </div>
      </div>
    </div>
  );
}

const TYPED = 'Typing **bold**, *italic*, ~~struck~~, `code`, [a link](https://x.dev) and <@u_ana> or @Ana';

function Composer() {
  return (
    <div className="rounded-xl border border-border bg-surface-elevated p-3">
      <div className="mb-1 text-xs text-text-muted">Composer text (top) and its aligned preview (bottom)</div>
      <div className="font-sans text-sm whitespace-pre-wrap text-text-secondary">{TYPED}</div>
      <MessagePreview text={TYPED} className="font-sans text-sm text-text" />
    </div>
  );
}

function Column({ dark, children }: { dark: boolean; children: ReactNode }) {
  return (
    <section className={cn(dark && 'dark', 'min-w-0 flex-1')}>
      <div className="flex h-full flex-col gap-4 bg-surface p-5 text-text">
        <h2 className="text-sm font-semibold text-text-secondary">{dark ? 'Dark' : 'Light'}</h2>
        {children}
      </div>
    </section>
  );
}

function Gallery() {
  const messages = SAMPLES.map((sample, index) => <Message key={index} sample={sample} />);
  return (
    <MessageFormatProvider openExternalUrl={(url) => console.log('open', url)}>
      <div className="flex min-h-screen">
        <Column dark={false}>
          {messages}
          <Composer />
        </Column>
        <Column dark>
          {messages}
          <Composer />
        </Column>
      </div>
    </MessageFormatProvider>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
