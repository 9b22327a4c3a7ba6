/**
 * The print page of a deck (one landscape page per slide). Everything from the deck is escaped;
 * colours must be #rrggbb and fonts from the known list, so no slide can carry markup or CSS.
 */
import { FONT_FAMILIES, HEIGHT, readElement, WIDTH, type Slide } from './model';

const ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };
const esc = (text: string) => text.replace(/[&<>"']/g, (c) => ESCAPES[c]!);
const HEX = /^#[0-9a-f]{6}$/i;
const colour = (c: string | undefined, fallback: string) => (c && HEX.test(c) ? c : fallback);
const fontOf = (f: string | undefined) => ((FONT_FAMILIES as readonly string[]).includes(f ?? '') ? f! : 'Arial');
const pct = (v: number, of: number) => `${Number(((v / of) * 100).toFixed(4))}%`;
const safeUrl = (url: string) => /^(https?:|data:image\/|blob:)/i.test(url);

/** The HTML of the print page; `pictures` maps file ids to addresses (missing ones leave the image empty). */
export function deckPrintHtml(title: string, slides: Slide[], pictures: Map<string, string>): string {
  const sections = slides.map((slide) => {
    const parts = slide.elements.map((raw) => {
      const el = readElement(raw as unknown as Record<string, unknown>);
      if (el.type === 'line') return '';
      const place = `left:${pct(el.x, WIDTH)};top:${pct(el.y, HEIGHT)};width:${pct(el.w, WIDTH)};height:${pct(el.h, HEIGHT)};`;
      if (el.type === 'image') {
        const url = el.fileId ? pictures.get(el.fileId) : undefined;
        return url && safeUrl(url) ? `<img class="el" style="${place}object-fit:contain" src="${esc(url)}" alt="">` : '';
      }
      if (el.type === 'rect') {
        const border = el.stroke ? `border:1px solid ${colour(el.stroke, '#9ca3af')};` : '';
        return `<div class="el" style="${place}background:${colour(el.fill, '#e5e7eb')};${border}border-radius:${Math.max(0, Number(el.radius) || 0)}px"></div>`;
      }
      const font = `font-family:'${fontOf(el.fontFamily)}';color:${colour(el.color, '#111827')};`;
      if (el.type === 'table') {
        const rows = el.rows ?? 1;
        const cols = el.cols ?? 1;
        const body = Array.from({ length: rows }, (_, r) => `<tr>${Array.from({ length: cols }, (_, c) => `<td style="border:1px solid ${colour(el.stroke, '#d1d5db')}">${esc(el.cells?.[r * cols + c] ?? '')}</td>`).join('')}</tr>`).join('');
        return `<table class="el" style="${place}${font}font-size:${Math.round(el.fontSize ?? 16)}px">${body}</table>`;
      }
      const weight = el.bold ? 'bold' : 'normal';
      const style = el.italic ? 'italic' : 'normal';
      return `<div class="el text" style="${place}${font}font-size:${Math.round(el.fontSize ?? 24)}px;font-weight:${weight};font-style:${style};text-align:${el.align ?? 'left'}">${esc(el.text ?? '')}</div>`;
    }).join('');
    return `<section class="slide" style="background:${colour(slide.bg, '#ffffff')}">${parts}</section>`;
  }).join('\n');
  return `<!doctype html><html><head><meta charset="utf-8"><title>${esc(title)}</title><style>
@page { size: landscape; margin: 0; }
body { margin: 0; background: #1f2937; }
.slide { position: relative; width: 100vw; aspect-ratio: 16 / 9; overflow: hidden; margin: 0 auto 16px; page-break-after: always; break-after: page; }
.el { position: absolute; box-sizing: border-box; }
.text { white-space: pre-wrap; display: flex; flex-direction: column; justify-content: center; }
table.el { border-collapse: collapse; } table.el td { vertical-align: top; padding: 2px 4px; white-space: pre-wrap; }
@media print { body { background: none; } .slide { margin: 0; width: 100vw; height: 100vh; aspect-ratio: auto; } }
</style></head><body>
${sections}
</body></html>`;
}
