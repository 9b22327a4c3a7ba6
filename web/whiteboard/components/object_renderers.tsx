/**
 * What each object type looks like: a renderer per `type` (an unknown type takes the fallback),
 * drawn inside the object's box from its `style` and `metadata`.
 */
import { useEffect, useState, type CSSProperties, type ReactNode } from 'react';
import { Calendar, CheckSquare, Code2, File, FileText, FolderKanban, Image as ImageIcon, Link2, MessageSquare, Tag, User, Video } from 'lucide-react';
import { BOX_SHAPES, shapePath, stickyColors } from '../lib/shapes';
import { voteCount } from '../lib/object_edits';
import type { CanvasObject, ObjectMap } from '../lib/types';

export interface RenderContext {
  selected: boolean;
  zoom: number;
  byId?: ObjectMap;
  /** This object is being edited in place (the canvas shows its editor over it). */
  editing: boolean;
  readOnly: boolean;
  onCommitText?(object: CanvasObject, text: string): void;
  onOpenEntity?(object: CanvasObject): void;
  resolveFileUrl?(fileId: string): Promise<Blob>;
  resolveUserName?(userId: string): string | null;
}

export type ObjectRenderer = (object: CanvasObject, context: RenderContext) => ReactNode;

const renderers = new Map<string, ObjectRenderer>();

export function registerRenderer(type: string, renderer: ObjectRenderer): void {
  renderers.set(type, renderer);
}

export function renderObject(object: CanvasObject, context: RenderContext): ReactNode {
  const renderer = renderers.get(object.type) ?? renderers.get('__fallback')!;
  return renderer(object, context);
}

export const PLACEHOLDER = 'Type something…';
export const FRAME_PLACEHOLDER = 'Frame name';

const str = (v: unknown): string => (typeof v === 'string' ? v : '');
const num = (v: unknown, fallback: number): number => (typeof v === 'number' && Number.isFinite(v) ? v : fallback);
const first = (...values: unknown[]): string => values.map(str).find((v) => v !== '') ?? '';

export function objectText(o: CanvasObject): string {
  return first(o.metadata?.text, o.style?.text);
}

/** Font family, style, decorations and alignment shared by the text-bearing renderers. */
function textStyle(o: CanvasObject, defaults: { size: number; weight: string | number; color: string; align: string }): CSSProperties {
  const s = o.style ?? {};
  const decorations = [s.underline === true ? 'underline' : '', s.strikethrough === true ? 'line-through' : ''].filter(Boolean).join(' ');
  return {
    fontSize: num(s.fontSize, defaults.size),
    fontWeight: str(s.fontWeight) || defaults.weight,
    fontStyle: str(s.fontStyle) || undefined,
    fontFamily: str(s.fontFamily) || undefined,
    color: str(s.color) || defaults.color,
    textAlign: (str(s.textAlign) || defaults.align) as CSSProperties['textAlign'],
    textDecoration: decorations || undefined,
  };
}

const V_ALIGN: Record<string, string> = { top: 'flex-start', middle: 'center', bottom: 'flex-end' };

function InlineText({ object, placeholder = PLACEHOLDER, style, vAlign, text }: { object: CanvasObject; placeholder?: string; style: CSSProperties; vAlign: string; text?: string }) {
  const shown = text ?? objectText(object);
  return (
    <div className="flex h-full w-full flex-col overflow-hidden" style={{ justifyContent: V_ALIGN[str(object.style?.textVAlign) || vAlign] ?? 'flex-start' }}>
      <div className="w-full whitespace-pre-wrap break-words" style={{ ...style, lineHeight: 1.3, opacity: shown ? undefined : 0.4 }}>{shown || placeholder}</div>
    </div>
  );
}

function TagChip({ tag, color }: { tag: string; color: string }) {
  return (
    <span className="inline-flex items-center gap-1 truncate rounded px-1.5 py-0.5 text-[10px]" style={{ background: color, color: '#4a2430' }}>
      <Tag className="size-3" />{tag}
    </span>
  );
}

registerRenderer('TEXT', (o) => <InlineText object={o} vAlign="top" style={textStyle(o, { size: 16, weight: 'normal', color: 'var(--color-slate-800, #273248)', align: 'left' })} />);

registerRenderer('STICKY', (o, ctx) => {
  const c = stickyColors(o.style);
  const m = o.metadata ?? {};
  const type = str(m.stickyType);
  const votes = voteCount(o);
  const author = o.createdBy ? ctx.resolveUserName?.(o.createdBy) : null;
  return (
    <div className="flex h-full w-full flex-col p-3" style={{ background: c.background, border: `1px solid ${c.border}`, boxShadow: '0 4px 10px rgba(30,40,60,.12)' }}>
      {type && type !== 'IDEA' && <div className="mb-1 text-[10px] font-semibold tracking-wide" style={{ color: c.text, fontVariant: 'small-caps' }}>{type.toLowerCase()}</div>}
      <div className="min-h-0 flex-1"><InlineText object={o} vAlign="top" style={textStyle(o, { size: 12, weight: 500, color: c.text, align: 'left' })} /></div>
      {(votes > 0 || author || str(m.tag)) && (
        <div className="mt-1 flex items-center gap-2 text-[10px]" style={{ color: c.text }}>
          {votes > 0 && <span>{votes} votes</span>}
          {author && <span className="truncate opacity-70">{author}</span>}
          {str(m.tag) && <TagChip tag={str(m.tag)} color={str(m.tagColor) || '#f7b4c0'} />}
        </div>
      )}
    </div>
  );
});

function ShapeRenderer(o: CanvasObject) {
  const s = o.style ?? {};
  const kind = str(s.shape) || 'rectangle';
  const fill = str(s.fill) || '#eef4ff';
  const stroke = str(s.stroke) || '#1769e8';
  const width = num(s.strokeWidth, 1.5);
  const text = <div className="absolute inset-0 p-2"><InlineText object={o} vAlign="middle" style={textStyle(o, { size: 13, weight: 500, color: '#273248', align: 'center' })} /></div>;
  if (BOX_SHAPES.has(kind)) {
    const radius = kind === 'ellipse' ? '50%' : num(s.cornerRadius, kind === 'rounded' ? 12 : 2);
    return (
      <div data-shape={kind} className="relative h-full w-full" style={{ background: fill, border: `${width}px ${s.dashed ? 'dashed' : 'solid'} ${stroke}`, borderRadius: radius, boxShadow: s.shadow ? '0 6px 16px rgba(30,40,60,.14)' : undefined }}>
        {text}
      </div>
    );
  }
  return (
    <div data-shape={kind} className="relative h-full w-full" style={{ filter: s.shadow ? 'drop-shadow(0 6px 16px rgba(30,40,60,.14))' : undefined }}>
      <svg className="absolute inset-0 overflow-visible" width="100%" height="100%" viewBox="0 0 100 100" preserveAspectRatio="none">
        <path d={shapePath(kind)} fill={fill} stroke={stroke} strokeWidth={width} strokeDasharray={s.dashed ? '6 4' : undefined} vectorEffect="non-scaling-stroke" strokeLinejoin="round" />
      </svg>
      {text}
    </div>
  );
}
for (const type of ['SHAPE', 'DIAGRAM', 'ARROW']) registerRenderer(type, ShapeRenderer);

registerRenderer('FRAME', (o) => {
  const s = o.style ?? {};
  return (
    <div className="flex h-full w-full flex-col overflow-hidden rounded-lg bg-white/60" style={{ border: `1.5px solid ${str(s.stroke) || str(s.borderColor) || '#d9e2ee'}` }}>
      <div className="shrink-0 px-3 py-2" style={{ background: str(s.fill) || '#f4f8ff' }}>
        <InlineText object={o} placeholder={FRAME_PLACEHOLDER} text={first(o.metadata?.name, o.metadata?.text)} vAlign="top" style={{ fontSize: 13, fontWeight: 600, color: '#273248' }} />
      </div>
    </div>
  );
});

registerRenderer('MINDMAP', (o) => {
  const root = o.metadata?.role === 'root';
  const s = o.style ?? {};
  return (
    <div className="h-full w-full rounded-xl px-3 py-2" style={{ background: str(s.fill) || (root ? '#1769e8' : '#eef4ff'), border: `1.5px solid ${str(s.stroke) || (root ? '#1769e8' : '#c8d9f6')}` }}>
      <InlineText object={o} vAlign="middle" style={textStyle(o, { size: root ? 15 : 12, weight: root ? 600 : 500, color: root ? '#ffffff' : '#273248', align: 'center' })} />
    </div>
  );
});

registerRenderer('TABLE', (o) => {
  const raw = o.metadata?.rows;
  const rows: unknown[][] = Array.isArray(raw) && raw.length ? raw.map((r) => (Array.isArray(r) ? r : [])) : [['', ''], ['', '']];
  return (
    <table className="h-full w-full table-fixed border-collapse bg-white text-[10px] text-slate-800">
      <tbody>
        {rows.map((row, i) => (
          <tr key={i} style={i === 0 ? { background: '#f4f8ff', fontWeight: 700 } : undefined}>
            {row.map((cell, k) => <td key={k} className="truncate border border-slate-300 px-1.5">{str(cell)}</td>)}
          </tr>
        ))}
      </tbody>
    </table>
  );
});

interface CardKind { label: string; accent: string; icon: typeof File; value(m: Record<string, unknown>): string; second?(m: Record<string, unknown>): string }

export const CARD_KINDS: Record<string, CardKind> = {
  TASK: {
    label: 'Task', accent: '#1769e8', icon: CheckSquare, value: (m) => first(m.title, m.text) || 'Untitled task',
    second: (m) => [str(m.priority) && `${str(m.priority)} priority`, str(m.dueDate) && `Due ${str(m.dueDate)}`].filter(Boolean).join(' · '),
  },
  PROJECT: { label: 'Project', accent: '#5639ae', icon: FolderKanban, value: (m) => first(m.projectName, m.title, m.text) || 'Project', second: (m) => str(m.projectStatus) },
  MEETING: { label: 'Meeting', accent: '#258653', icon: Calendar, value: (m) => first(m.title, m.text) || 'Meeting', second: () => 'Opens in Meetings' },
  PERSON: { label: 'Person', accent: '#b45309', icon: User, value: (m) => first(m.name, m.text) || 'Team member', second: (m) => str(m.role) },
  FILE: { label: 'File', accent: '#52637b', icon: File, value: (m) => first(m.fileName, m.text) || 'Attachment', second: (m) => str(m.mimeType) },
  DOCUMENT: { label: 'Document', accent: '#2563eb', icon: FileText, value: (m) => first(m.title, m.text) || 'Document' },
  CODE: { label: 'Code', accent: '#0f766e', icon: Code2, value: (m) => first(m.title, m.text) || 'Code', second: (m) => str(m.projectName) },
  LINK: { label: 'Link', accent: '#4f46e5', icon: Link2, value: (m) => first(m.title, m.linkUrl, m.text) || 'Link', second: (m) => str(m.linkUrl) },
  VIDEO: { label: 'Video', accent: '#be123c', icon: Video, value: (m) => first(m.fileName, m.text) || 'Video' },
  PDF: { label: 'PDF', accent: '#dc2626', icon: FileText, value: (m) => first(m.fileName, m.text) || 'PDF' },
};

for (const [type, kind] of Object.entries(CARD_KINDS)) {
  registerRenderer(type, (o) => {
    const m = o.metadata ?? {};
    const Icon = kind.icon;
    const second = kind.second?.(m) ?? '';
    return (
      <div className="flex h-full w-full flex-col gap-1 overflow-hidden rounded-xl border border-slate-200 bg-white p-3 shadow-sm">
        <div className="flex items-center gap-1.5 text-[10px] font-semibold tracking-wide" style={{ color: kind.accent, fontVariant: 'small-caps' }}>
          <Icon className="size-3.5" />{kind.label.toLowerCase()}
        </div>
        <div className="line-clamp-2 text-[13px] font-medium text-slate-800">{kind.value(m)}</div>
        {second && <div className="truncate text-[11px] text-slate-500">{second}</div>}
        {str(m.status) && <span className="mt-auto self-start rounded-full bg-slate-100 px-2 py-0.5 text-[10px] text-slate-600">{str(m.status)}</span>}
      </div>
    );
  });
}

registerRenderer('COMMENT', (o) => (
  <div className="flex h-full w-full flex-col rounded-lg p-2.5" style={{ background: '#fffaeb', border: '1px solid #f0d9a8' }}>
    <div className="mb-1 flex items-center gap-1 text-[11px] font-semibold" style={{ color: '#b45309' }}><MessageSquare className="size-3" />Comment</div>
    <div className="min-h-0 flex-1"><InlineText object={o} vAlign="top" style={{ fontSize: 12, color: '#273248' }} /></div>
  </div>
));

/** An image: the stored file's picture through a temporary address (released when the file changes or the box goes), else `src`. */
function ImageBox({ object, resolve }: { object: CanvasObject; resolve?: RenderContext['resolveFileUrl'] }) {
  const fileId = str(object.metadata?.fileId);
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (!fileId || !resolve) return;
    let gone = false;
    let made: string | null = null;
    resolve(fileId).then((blob) => {
      if (gone) return;
      made = URL.createObjectURL(blob);
      setUrl(made);
    }, () => {});
    return () => {
      gone = true;
      if (made) URL.revokeObjectURL(made);
      setUrl(null);
    };
  }, [fileId, resolve]);
  const src = fileId ? url : str(object.metadata?.src);
  const name = str(object.metadata?.fileName);
  if (src) return <img src={src} alt={name || 'canvas image'} draggable={false} className="h-full w-full rounded object-cover" />;
  return (
    <div className="flex h-full w-full flex-col items-center justify-center gap-1 rounded border border-slate-200 bg-slate-50 text-[12px] text-slate-500">
      <ImageIcon className="size-6" />{name || 'Image'}
    </div>
  );
}
registerRenderer('IMAGE', (o, ctx) => <ImageBox object={o} resolve={ctx.resolveFileUrl} />);

registerRenderer('CHART', (o) => {
  const raw = o.metadata?.values;
  const values = Array.isArray(raw) && raw.length ? raw.map((v) => Math.max(0, Number(v) || 0)) : [40, 70, 45, 90, 60];
  const top = Math.max(1, ...values);
  return (
    <div className="flex h-full w-full flex-col rounded-xl border border-slate-200 bg-white p-3">
      <div className="text-[12px] font-semibold text-slate-700">{first(o.metadata?.title) || 'Chart'}</div>
      <div className="flex min-h-0 flex-1 items-end gap-1.5 pt-2">
        {values.map((v, i) => <div key={i} data-bar className="flex-1 rounded-t bg-[#1769e8]/70" style={{ height: `${(v / top) * 100}%` }} />)}
      </div>
    </div>
  );
});

registerRenderer('__fallback', (o) => (
  <div className="flex h-full w-full items-center justify-center rounded border border-dashed border-slate-400 text-[12px] text-slate-500">{o.type.toLowerCase()}</div>
));
