/** A daily brief as the home screens show it: titled sections of texts. */
export interface BriefSection {
  title: string;
  items: string[];
}

export interface ReadBrief {
  sections: BriefSection[];
  model: string;
}

export const BRIEF_TEXT = {
  dailyBrief: 'Daily brief',
  failed: 'Failed to load daily brief.',
  noActivity: 'No activity to summarize.',
  untitled: 'Brief',
} as const;

const FENCE = /```(?:json)?\s*\n?([\s\S]*?)```/i;

function parsedSections(text: string): unknown[] | null {
  try {
    const value: unknown = JSON.parse(text);
    if (value && typeof value === 'object' && Array.isArray((value as { sections?: unknown }).sections)) {
      return (value as { sections: unknown[] }).sections;
    }
  } catch {
    // not JSON: the next candidate is tried
  }
  return null;
}

/** Sections from a model's raw text: a fenced block or the whole text, else the object around the last "sections". */
export function sectionsFromRaw(raw: string): unknown[] | null {
  const fenced = FENCE.exec(raw);
  const body = (fenced ? fenced[1]! : raw).trim();
  const candidates = [body];
  const at = body.lastIndexOf('"sections"');
  if (at >= 0) {
    const start = body.lastIndexOf('{', at);
    if (start >= 0) candidates.push(body.slice(start));
  }
  for (const candidate of candidates) {
    const sections = parsedSections(candidate);
    if (sections) return sections;
  }
  return null;
}

function cleanSection(value: unknown): BriefSection | null {
  if (!value || typeof value !== 'object') return null;
  const { title, items } = value as { title?: unknown; items?: unknown };
  const cleanTitle = typeof title === 'string' && title.trim() ? title.trim() : BRIEF_TEXT.untitled;
  const list = typeof items === 'string' ? [items] : Array.isArray(items) ? items : [];
  const cleanItems = list.filter((i): i is string => typeof i === 'string').map((i) => i.trim()).filter(Boolean);
  if (cleanTitle === BRIEF_TEXT.untitled && cleanItems.length === 0) return null;
  return { title: cleanTitle, items: cleanItems };
}

/** Reads the answer of the daily-digest call into sections, whatever shape it came in. */
export function readDailyBrief(answer: unknown): ReadBrief {
  if (!answer || typeof answer !== 'object' || Array.isArray(answer)) {
    return { sections: [{ title: BRIEF_TEXT.dailyBrief, items: [BRIEF_TEXT.failed] }], model: 'none' };
  }
  const brief = answer as { sections?: unknown; model?: unknown; raw?: unknown };
  let sections: unknown[] = Array.isArray(brief.sections) ? brief.sections : [];
  if (typeof brief.raw === 'string') sections = sectionsFromRaw(brief.raw) ?? sections;
  const clean = sections.map(cleanSection).filter((s): s is BriefSection => s !== null);
  const model = typeof brief.model === 'string' && brief.model ? brief.model : 'none';
  if (clean.length === 0) return { sections: [{ title: BRIEF_TEXT.dailyBrief, items: [BRIEF_TEXT.noActivity] }], model };
  return { sections: clean, model };
}

const PLACEHOLDER = /failed to load|no activity to summarize/i;
export const MAX_BRIEF_POINTS = 5;

/** Whether a brief says something beyond "failed to load" or "no activity". */
export function hasBriefContent(brief: ReadBrief | null | undefined): boolean {
  return (brief?.sections ?? []).some((s) => s.items.some((item) => !PLACEHOLDER.test(item)));
}

/** The card's points: the items of every section, placeholders left out, at most five; else the dashboard's own. */
export function briefPoints(brief: ReadBrief | null, fallback: readonly string[]): string[] {
  const points = (brief?.sections ?? []).flatMap((s) => s.items).filter((item) => !PLACEHOLDER.test(item));
  return (points.length > 0 ? points : [...fallback]).slice(0, MAX_BRIEF_POINTS);
}
