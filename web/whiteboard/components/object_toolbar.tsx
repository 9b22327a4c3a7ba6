/**
 * The floating toolbars of a single selected object and of a selected connector. Each change is one
 * batch on the store (one undo step, one save) that sends the whole new style or metadata map.
 */
import { memo, useEffect, useRef, useState, type ReactNode } from 'react';
import { useStore } from 'zustand';
import { ArrowLeftRight, Bold, Link2, Copy, Italic, Lock, MessageSquarePlus, MoreHorizontal, Smile, Sparkles, Strikethrough, Tag, ThumbsUp, Underline, Unlock } from 'lucide-react';
import { useSettledObjects, whiteboardStore as store } from '../board_session';
import { boardToScreen } from '../lib/geometry';
import {
  addVote, bringToFront, changeType, deleteWithChildren, scaleObject, sendToBack, setConnectorCap, swapConnectorEnds, withMetadata, withStyle, type ScaleKey,
} from '../lib/object_edits';
import { toggleReaction, REACTION_EMOJIS } from '../lib/placement';
import { connectorEnds } from '../lib/routing';
import {
  CONNECTOR_COLORS, FILL_COLORS, FONT_FAMILIES, LABEL_TEXT_SIZES, OBJECT_TEXT_SIZES, SHAPE_KINDS, shapeLabel, STICKY_PALETTE, TAG_COLORS, TEXT_COLORS,
} from '../lib/shapes';
import type { CanvasObject, ObjectBatch, Viewport } from '../lib/types';

const TEXT_TYPES = new Set(['TEXT', 'STICKY', 'SHAPE', 'MINDMAP', 'DIAGRAM']);
const SCALED_TYPES = new Set(['STICKY', 'SHAPE', 'DIAGRAM', 'MINDMAP']);
const FILLED_TYPES = new Set(['SHAPE', 'DIAGRAM', 'FRAME', 'MINDMAP']);
const CAPS = ['none', 'arrow', 'filled', 'stealth', 'diamond', 'circle', 'square'] as const;

const apply = (batch: ObjectBatch | null, label: string) => {
  if (batch) store.getState().applyBatch(batch, label);
};
const current = (id: string) => store.getState().objects.get(id);

function Bar({ x, y, children, label }: { x: number; y: number; children: ReactNode; label: string }) {
  return (
    <div
      data-ui role="toolbar" aria-label={label}
      className="absolute z-[20] flex w-max -translate-x-1/2 items-center gap-0.5 rounded-lg border border-slate-200 bg-white px-1 py-1 text-[12px] text-slate-700 shadow-lg"
      style={{ left: x, top: y }}
      onPointerDown={(e) => e.stopPropagation()}
      onDoubleClick={(e) => e.stopPropagation()}
    >
      {children}
    </div>
  );
}

function Tool({ title, onClick, active, children }: { title: string; onClick(): void; active?: boolean; children: ReactNode }) {
  return (
    <button type="button" title={title} aria-label={title} aria-pressed={active} onClick={onClick}
      className={`flex h-7 min-w-7 items-center justify-center rounded px-1.5 ${active ? 'bg-[#eef4ff] text-[#1769e8]' : 'hover:bg-slate-100'}`}>
      {children}
    </button>
  );
}

/** A button that opens a menu below it; one menu is open at a time and a press elsewhere closes it. */
function Menu({ id, open, setOpen, title, button, children }: { id: string; open: string | null; setOpen(id: string | null): void; title: string; button: ReactNode; children: ReactNode }) {
  return (
    <div className="relative">
      <Tool title={title} active={open === id} onClick={() => setOpen(open === id ? null : id)}>{button}</Tool>
      {open === id && (
        <div role="menu" aria-label={title} className="absolute left-0 top-8 z-[21] max-h-80 min-w-36 overflow-auto rounded-md border border-slate-200 bg-white p-1 shadow-lg">
          {children}
        </div>
      )}
    </div>
  );
}

function Item({ onClick, children, checked }: { onClick(): void; children: ReactNode; checked?: boolean }) {
  return (
    <button type="button" role="menuitem" onClick={onClick} className={`block w-full whitespace-nowrap rounded px-2 py-1 text-left hover:bg-slate-100 ${checked ? 'font-semibold text-[#1769e8]' : ''}`}>
      {children}
    </button>
  );
}

function Swatches({ colors, value, onPick, title }: { colors: readonly string[]; value: unknown; onPick(c: string): void; title: string }) {
  return (
    <div className="grid grid-cols-7 gap-1 p-1" aria-label={title}>
      {colors.map((c) => (
        <button key={c} type="button" title={c} aria-label={`${title} ${c}`} onClick={() => onPick(c)}
          className={`size-5 rounded-full border ${value === c ? 'ring-2 ring-[#1769e8]' : 'border-slate-300'}`} style={{ background: c }} />
      ))}
    </div>
  );
}

/** Closes the open menu on a press anywhere outside the toolbar. */
function useMenu(): [string | null, (id: string | null) => void, React.RefObject<HTMLDivElement | null>] {
  const [open, setOpen] = useState<string | null>(null);
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const close = (e: PointerEvent) => {
      if (!ref.current?.contains(e.target as Node)) setOpen(null);
    };
    window.addEventListener('pointerdown', close, true);
    return () => window.removeEventListener('pointerdown', close, true);
  }, [open]);
  return [open, setOpen, ref];
}

const isBold = (w: unknown) => w === 'bold' || w === '600' || w === '700' || w === 600 || w === 700;

export interface ObjectToolbarProps {
  object: CanvasObject;
  viewport: Viewport;
  selfUserId: string | null;
  onAddComment?(objectId: string): void;
}

/**
 * Whether a toolbar's tools would draw the same for both versions of an object: everything but
 * where the object lies. A dragged object's toolbar only follows it; its tools draw again when
 * what they show changes.
 */
function sameTools(a: CanvasObject, b: CanvasObject): boolean {
  return a === b || (a.id === b.id && a.type === b.type && a.style === b.style && a.metadata === b.metadata && a.locked === b.locked && a.hidden === b.hidden);
}

export function ObjectContextToolbar({ object: o, viewport, selfUserId, onAddComment }: ObjectToolbarProps) {
  const [open, setOpen, ref] = useMenu();
  const top = boardToScreen({ x: o.x + o.width / 2, y: o.y }, viewport);
  const bottom = boardToScreen({ x: o.x + o.width / 2, y: o.y + o.height }, viewport);
  const below = top.y < 104;
  const x = top.x;
  const y = below ? bottom.y + 30 : top.y - 30 - 36;
  return (
    <div ref={ref}>
      <Bar x={x} y={y} label="Object toolbar">
        <ObjectTools object={o} open={open} setOpen={setOpen} selfUserId={selfUserId} onAddComment={onAddComment} />
      </Bar>
    </div>
  );
}

interface ObjectToolsProps {
  object: CanvasObject;
  open: string | null;
  setOpen(id: string | null): void;
  selfUserId: string | null;
  onAddComment?(objectId: string): void;
}

/** The tools of an object's toolbar. Edits read the object as it is now, not as it was drawn. */
const ObjectTools = memo(function ObjectTools({ object: o, open, setOpen, selfUserId, onAddComment }: ObjectToolsProps) {
  const [tagText, setTagText] = useState(String(o.metadata?.tag ?? ''));
  const [link, setLink] = useState(String(o.metadata?.linkUrl ?? ''));
  // The tags in use change with edits, never with a drag.
  const objects = useSettledObjects();
  const live = () => current(o.id) ?? o;
  const s = o.style ?? {};
  const edit = (changes: Record<string, unknown>, label: string) => {
    const now = current(o.id);
    if (now) apply(withStyle(now, changes), label);
  };
  const meta = (changes: Record<string, unknown>, label: string) => {
    const now = current(o.id);
    if (now) apply(withMetadata(now, changes), label);
  };
  if (o.locked) {
    return <Tool title="Unlock" onClick={() => apply({ update: [{ id: o.id, locked: false }] }, 'unlock')}><Unlock className="size-4" /></Tool>;
  }
  const textual = TEXT_TYPES.has(o.type);
  const shapeLike = o.type === 'SHAPE' || o.type === 'DIAGRAM';
  const usedTags = new Map<string, string>();
  for (const other of objects.values()) if (typeof other.metadata?.tag === 'string' && other.metadata.tag) usedTags.set(other.metadata.tag, String(other.metadata.tagColor ?? TAG_COLORS[0]));
  const me = selfUserId ?? 'me';
  return (
    <>
      {o.type === 'STICKY' && (
        <Menu id="type" open={open} setOpen={setOpen} title="Sticky options" button="Sticky">
          <Item checked onClick={() => setOpen(null)}>Sticky note</Item>
          <Item onClick={() => { apply(changeType(live(), 'SHAPE'), 'change type'); setOpen(null); }}>Shape</Item>
        </Menu>
      )}
      {shapeLike && (
        <Menu id="type" open={open} setOpen={setOpen} title="Shape" button={shapeLabel(String(s.shape ?? 'rectangle'))}>
          <Item onClick={() => { apply(changeType(live(), 'STICKY'), 'change type'); setOpen(null); }}>Sticky note</Item>
          {SHAPE_KINDS.map((k) => <Item key={k} checked={(s.shape ?? 'rectangle') === k} onClick={() => { edit({ shape: k }, 'shape'); setOpen(null); }}>{shapeLabel(k)}</Item>)}
        </Menu>
      )}
      {textual && (
        <>
          <Menu id="font" open={open} setOpen={setOpen} title="Font" button="Aa">
            {FONT_FAMILIES.map((f) => <Item key={f.label} checked={(s.fontFamily ?? null) === f.value} onClick={() => { edit({ fontFamily: f.value }, 'font'); setOpen(null); }}>{f.label}</Item>)}
          </Menu>
          <Menu id="size" open={open} setOpen={setOpen} title="Text size" button={typeof s.fontSize === 'number' ? String(s.fontSize) : 'Auto'}>
            <Item checked={s.fontSize === undefined} onClick={() => { edit({ fontSize: null }, 'text size'); setOpen(null); }}>Auto</Item>
            {OBJECT_TEXT_SIZES.map((n) => <Item key={n} checked={s.fontSize === n} onClick={() => { edit({ fontSize: n }, 'text size'); setOpen(null); }}>{n}</Item>)}
          </Menu>
          <Menu id="style" open={open} setOpen={setOpen} title="Text style" button={<Bold className="size-4" />}>
            <div className="flex gap-0.5">
              <Tool title="Bold" active={isBold(s.fontWeight)} onClick={() => edit({ fontWeight: isBold(s.fontWeight) ? 'normal' : 'bold' }, 'bold')}><Bold className="size-4" /></Tool>
              <Tool title="Italic" active={s.fontStyle === 'italic'} onClick={() => edit({ fontStyle: s.fontStyle === 'italic' ? null : 'italic' }, 'italic')}><Italic className="size-4" /></Tool>
              <Tool title="Underline" active={s.underline === true} onClick={() => edit({ underline: s.underline !== true }, 'underline')}><Underline className="size-4" /></Tool>
              <Tool title="Strikethrough" active={s.strikethrough === true} onClick={() => edit({ strikethrough: s.strikethrough !== true }, 'strikethrough')}><Strikethrough className="size-4" /></Tool>
            </div>
          </Menu>
          <Menu id="align" open={open} setOpen={setOpen} title="Text align" button="≡">
            {(['left', 'center', 'right'] as const).map((a) => <Item key={a} checked={s.textAlign === a} onClick={() => edit({ textAlign: a }, 'align')}>{a}</Item>)}
            {(['top', 'middle', 'bottom'] as const).map((a) => <Item key={a} checked={s.textVAlign === a} onClick={() => edit({ textVAlign: a }, 'align')}>{a}</Item>)}
          </Menu>
        </>
      )}
      <Menu id="link" open={open} setOpen={setOpen} title="Link" button={<Link2 className="size-4" />}>
        <input
          aria-label="Link" placeholder="https://" value={link} autoFocus className="w-56 rounded border border-slate-300 px-2 py-1"
          onChange={(e) => setLink(e.target.value)}
          onBlur={() => meta({ linkUrl: link.trim() || null }, 'link')}
          onKeyDown={(e) => { e.stopPropagation(); if (e.key === 'Enter') (e.target as HTMLInputElement).blur(); if (e.key === 'Escape') setOpen(null); }}
        />
      </Menu>
      {SCALED_TYPES.has(o.type) && (
        <Menu id="scale" open={open} setOpen={setOpen} title="Scale" button={String(s.scale ?? 'm').toUpperCase()}>
          {(['s', 'm', 'l'] as ScaleKey[]).map((k) => <Item key={k} checked={(s.scale ?? 'm') === k} onClick={() => { const now = current(o.id); if (now) apply(scaleObject(now, k), 'scale'); setOpen(null); }}>{k.toUpperCase()}</Item>)}
        </Menu>
      )}
      {(o.type === 'STICKY' || FILLED_TYPES.has(o.type) || o.type === 'TEXT') && (
        <Menu id="color" open={open} setOpen={setOpen} title="Color" button={<span className="size-4 rounded-full border border-slate-300" style={{ background: String(o.type === 'STICKY' ? STICKY_PALETTE[String(s.stickyColor)]?.background ?? '#fff4a6' : s.fill ?? s.color ?? '#eef4ff') }} />}>
          {o.type === 'STICKY' && <Swatches title="Sticky color" colors={Object.values(STICKY_PALETTE).map((p) => p.background)} value={STICKY_PALETTE[String(s.stickyColor)]?.background}
            onPick={(c) => edit({ stickyColor: Object.entries(STICKY_PALETTE).find(([, p]) => p.background === c)![0] }, 'sticky color')} />}
          {FILLED_TYPES.has(o.type) && (
            <>
              <div className="px-1 text-[11px] text-slate-500">Fill</div>
              <Swatches title="Fill" colors={FILL_COLORS} value={s.fill} onPick={(c) => edit({ fill: c }, 'fill')} />
              <div className="px-1 text-[11px] text-slate-500">Border</div>
              <Swatches title="Border" colors={FILL_COLORS} value={s.stroke} onPick={(c) => edit({ stroke: c }, 'border color')} />
            </>
          )}
          {o.type === 'TEXT' && <Swatches title="Text color" colors={TEXT_COLORS} value={s.color} onPick={(c) => edit({ color: c }, 'text color')} />}
        </Menu>
      )}
      <Tool title="Vote" onClick={() => { const now = current(o.id); if (now) apply(addVote(now, selfUserId), 'vote'); }}><ThumbsUp className="size-4" /></Tool>
      {o.type === 'STICKY' && (
        <Menu id="tag" open={open} setOpen={setOpen} title="Tag" button={<Tag className="size-4" />}>
          <input
            aria-label="Tag" placeholder="Enter tag…" value={tagText} autoFocus className="w-44 rounded border border-slate-300 px-2 py-1"
            onChange={(e) => setTagText(e.target.value)}
            onKeyDown={(e) => {
              e.stopPropagation();
              if (e.key !== 'Enter') return;
              const t = tagText.trim();
              meta(t ? { tag: t, tagColor: o.metadata?.tagColor ?? TAG_COLORS[0] } : { tag: null, tagColor: null }, 'tag');
              setOpen(null);
            }}
          />
          <Swatches title="Tag color" colors={TAG_COLORS} value={o.metadata?.tagColor} onPick={(c) => meta({ tag: tagText.trim() || o.metadata?.tag || null, tagColor: c }, 'tag')} />
          {[...usedTags].map(([t, c]) => <Item key={t} onClick={() => { meta({ tag: t, tagColor: c }, 'tag'); setOpen(null); }}><span className="rounded px-1" style={{ background: c }}>{t}</span></Item>)}
          <Item onClick={() => { meta({ tag: null, tagColor: null }, 'tag'); setTagText(''); setOpen(null); }}>Remove tag</Item>
        </Menu>
      )}
      <Menu id="reaction" open={open} setOpen={setOpen} title="Reaction" button={<Smile className="size-4" />}>
        <div className="flex gap-0.5">
          {REACTION_EMOJIS.map((e) => <Tool key={e} title={e} onClick={() => { const now = current(o.id); if (now) apply(toggleReaction(now, e, me), 'reaction'); }}>{e}</Tool>)}
        </div>
        <Item onClick={() => { const now = current(o.id); if (now) apply(withoutMyReactions(now, me), 'reaction'); setOpen(null); }}>Remove my reactions</Item>
      </Menu>
      <Tool title="Comment" onClick={() => onAddComment?.(o.id)}><MessageSquarePlus className="size-4" /></Tool>
      <Tool title="Lock" onClick={() => apply({ update: [{ id: o.id, locked: true }] }, 'lock')}><Lock className="size-4" /></Tool>
      <Tool title="Ask AI" onClick={() => store.getState().setRightPanel(true, 'ai')}><Sparkles className="size-4" /></Tool>
      <Menu id="more" open={open} setOpen={setOpen} title="More" button={<MoreHorizontal className="size-4" />}>
        <Item onClick={() => { store.getState().setSelection([o.id]); store.getState().duplicateSelection(); setOpen(null); }}>Duplicate</Item>
        <Item onClick={() => { store.getState().setSelection([o.id]); store.getState().copySelection(); setOpen(null); }}><Copy className="mr-1 inline size-3" />Copy</Item>
        <Item onClick={() => { apply(bringToFront(live(), store.getState().objects), 'bring to front'); setOpen(null); }}>Bring to front</Item>
        <Item onClick={() => { apply(sendToBack(live(), store.getState().objects), 'send to back'); setOpen(null); }}>Send to back</Item>
        <Item onClick={() => { apply({ update: [{ id: o.id, hidden: !o.hidden }] }, 'hide'); setOpen(null); }}>{o.hidden ? 'Show' : 'Hide'}</Item>
        <Item onClick={() => { apply(deleteWithChildren([o.id], store.getState().objects), 'delete'); store.getState().setSelection([]); }}>Delete</Item>
      </Menu>
    </>
  );
}, (a, b) => sameTools(a.object, b.object) && a.open === b.open && a.setOpen === b.setOpen && a.selfUserId === b.selfUserId && a.onAddComment === b.onAddComment);

/** Takes the member out of every reaction list, drops emptied lists and the shown emoji. */
export function withoutMyReactions(o: CanvasObject, userId: string): ObjectBatch {
  const reactions: Record<string, string[]> = {};
  for (const [emoji, users] of Object.entries((o.metadata?.reactions ?? {}) as Record<string, unknown>)) {
    const rest = Array.isArray(users) ? users.filter((u) => u !== userId) : [];
    if (rest.length) reactions[emoji] = rest as string[];
  }
  return withMetadata(o, { reactions: Object.keys(reactions).length ? reactions : null, emoji: null });
}

export function ConnectorToolbar({ object: c, viewport }: { object: CanvasObject; viewport: Viewport }) {
  const [open, setOpen, ref] = useMenu();
  const objects = useStore(store, (s) => s.objects);
  const ends = connectorEnds(c, objects);
  const a = boardToScreen(ends.start, viewport);
  const b = boardToScreen(ends.end, viewport);
  const midX = (a.x + b.x) / 2;
  const higher = Math.min(a.y, b.y);
  const y = higher < 72 ? Math.max(a.y, b.y) + 12 : higher - 12 - 36;
  return (
    <div ref={ref}>
      <Bar x={midX} y={y} label="Connector toolbar">
        <ConnectorTools object={c} open={open} setOpen={setOpen} />
      </Bar>
    </div>
  );
}

/** The tools of a connector's toolbar; they draw again when the connector's style changes, not when its ends move. */
const ConnectorTools = memo(function ConnectorTools({ object: c, open, setOpen }: { object: CanvasObject; open: string | null; setOpen(id: string | null): void }) {
  const [label, setLabel] = useState(String(c.style?.label ?? ''));
  const s = c.style ?? {};
  const edit = (changes: Record<string, unknown>, l: string) => {
    const now = current(c.id);
    if (now) apply(withStyle(now, changes), l);
  };
  const capMenu = (end: 'start' | 'end', title: string) => (
    <Menu id={end} open={open} setOpen={setOpen} title={title} button={end === 'start' ? '←' : '→'}>
      {CAPS.map((cap) => <Item key={cap} checked={(s[`${end}Cap`] ?? 'none') === cap} onClick={() => { const now = current(c.id); if (now) apply(setConnectorCap(now, end, cap), 'line end'); setOpen(null); }}>{cap === 'none' ? 'None' : cap}</Item>)}
    </Menu>
  );
  return (
    <>
      {capMenu('start', 'Line start')}
      {capMenu('end', 'Line end')}
      <Tool title="Swap direction" onClick={() => { const now = current(c.id); if (now) apply(swapConnectorEnds(now), 'swap ends'); }}><ArrowLeftRight className="size-4" /></Tool>
      <Menu id="type" open={open} setOpen={setOpen} title="Connector type" button="Type">
        <label className="flex items-center gap-2 px-2 py-1">Weight
          <input aria-label="Line weight" type="range" min={1} max={8} step={0.5} value={Number(s.strokeWidth ?? 2)} onChange={(e) => edit({ strokeWidth: Number(e.target.value) }, 'line weight')} />
        </label>
        {(['straight', 'elbow', 'curved'] as const).map((r, i) => <Item key={r} checked={(s.routing ?? 'elbow') === r} onClick={() => edit({ routing: r }, 'connector type')}>{['Straight', 'Elbowed', 'Curved'][i]}</Item>)}
        {(['solid', 'dashed', 'dotted'] as const).map((d) => <Item key={d} checked={(s.dash ?? 'solid') === d} onClick={() => edit({ dash: d, dashed: d !== 'solid' }, 'line style')}>{d[0]!.toUpperCase() + d.slice(1)}</Item>)}
        <Item checked={s.lineJumps === true} onClick={() => edit({ lineJumps: s.lineJumps !== true }, 'line jumps')}>Line jumps</Item>
      </Menu>
      <Menu id="color" open={open} setOpen={setOpen} title="Line style" button={<span className="size-4 rounded-full" style={{ background: String(s.stroke ?? CONNECTOR_COLORS[0]) }} />}>
        <Swatches title="Line color" colors={CONNECTOR_COLORS} value={s.stroke} onPick={(col) => edit({ stroke: col }, 'line color')} />
      </Menu>
      <input
        aria-label="Caption" placeholder="Text…" value={label} className="w-24 rounded border border-slate-200 px-1.5 py-0.5"
        onChange={(e) => setLabel(e.target.value)}
        onKeyDown={(e) => { e.stopPropagation(); if (e.key === 'Enter') (e.target as HTMLInputElement).blur(); }}
        onBlur={() => { const now = current(c.id); if (now) apply(withStyle(now, { label: label.trim() || null }), 'caption'); }}
      />
      {label.trim() && (
        <Menu id="label" open={open} setOpen={setOpen} title="Text size" button={typeof s.fontSize === 'number' ? String(s.fontSize) : 'Auto'}>
          <Item onClick={() => edit({ fontSize: null }, 'text size')}>Auto</Item>
          {LABEL_TEXT_SIZES.map((n) => <Item key={n} checked={s.fontSize === n} onClick={() => edit({ fontSize: n }, 'text size')}>{n}</Item>)}
          <Swatches title="Text color" colors={CONNECTOR_COLORS} value={s.color} onPick={(col) => edit({ color: col }, 'text color')} />
        </Menu>
      )}
      <Tool title="Lock" onClick={() => apply({ update: [{ id: c.id, locked: true }] }, 'lock')}><Lock className="size-4" /></Tool>
    </>
  );
}, (a, b) => sameTools(a.object, b.object) && a.open === b.open && a.setOpen === b.setOpen);
