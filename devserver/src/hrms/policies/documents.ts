import { PDFDocument, StandardFonts, rgb, type PDFFont, type PDFPage } from 'pdf-lib';

/** What a policy document prints: the policy, the assigned version and its body. */
export interface PolicyPrint {
  title: string;
  category: string | null;
  version: number;
  effectiveDate: string;
  body: string;
  acknowledgementText: string;
}

/** What the signature page of a signed document prints. */
export interface SignaturePrint {
  signerName: string;
  signatureMethod: 'draw' | 'type' | 'upload';
  signedAt: string;
  transactionId: string;
  employeeNumber: string | null;
  acknowledgedAt: string | null;
  /** The drawn or uploaded image with its type; none for a typed signature. */
  image: { bytes: Uint8Array; type: string } | null;
}

const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: ' ' };

/** The body as plain text: block ends become line breaks, list items bullets, entities decoded. */
export function bodyLines(body: string): string[] {
  const text = body
    .replace(/<\s*(script|style)[^>]*>[\s\S]*?<\s*\/\s*\1\s*>/gi, '')
    .replace(/<\s*br\s*\/?>/gi, '\n')
    .replace(/<\s*li[^>]*>/gi, '\n• ')
    .replace(/<\s*\/\s*(p|div|h[1-6]|tr|ul|ol|table|blockquote)\s*>/gi, '\n')
    .replace(/<\s*\/\s*t[dh]\s*>/gi, '\t')
    .replace(/<[^>]*>/g, '')
    .replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (whole, name: string) => {
      if (name[0] === '#') {
        const code = name[1]?.toLowerCase() === 'x' ? Number.parseInt(name.slice(2), 16) : Number.parseInt(name.slice(1), 10);
        return Number.isFinite(code) && code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : '';
      }
      return ENTITIES[name.toLowerCase()] ?? whole;
    });
  const lines = text.split('\n').map((l) => l.replace(/[ \t]+/g, ' ').trim()).filter((l, i, all) => l !== '' || (i > 0 && all[i - 1] !== ''));
  while (lines[0] === '') lines.shift();
  while (lines.at(-1) === '') lines.pop();
  return lines;
}

/** The standard fonts write Latin-1 only: anything else prints as "?". */
const printable = (text: string) => text.replace(/[^\u0020-\u007e\u00a0-\u00ff\u2022]/g, '?');

const MARGIN = 56;
const WIDTH = 595.28;
const HEIGHT = 841.89;

class Writer {
  page!: PDFPage;
  y = 0;
  constructor(private doc: PDFDocument, readonly regular: PDFFont, readonly bold: PDFFont) {
    this.newPage();
  }
  newPage() {
    this.page = this.doc.addPage([WIDTH, HEIGHT]);
    this.y = HEIGHT - MARGIN;
  }
  room(height: number) {
    if (this.y - height < MARGIN) this.newPage();
  }
  /** Writes text wrapped to the page width. */
  text(value: string, size = 11, font = this.regular, colour = rgb(0.1, 0.1, 0.17)) {
    const max = WIDTH - 2 * MARGIN;
    const words = printable(value).split(' ');
    let line = '';
    const flush = () => {
      this.room(size * 1.45);
      this.page.drawText(line, { x: MARGIN, y: this.y - size, size, font, color: colour });
      this.y -= size * 1.45;
      line = '';
    };
    for (const word of words) {
      const next = line ? `${line} ${word}` : word;
      if (font.widthOfTextAtSize(next, size) <= max || !line) line = next;
      else {
        flush();
        line = word;
      }
    }
    flush();
  }
  gap(points: number) {
    this.y -= points;
  }
}

async function start(print: PolicyPrint): Promise<{ doc: PDFDocument; w: Writer }> {
  const doc = await PDFDocument.create();
  doc.setTitle(print.title);
  const w = new Writer(doc, await doc.embedFont(StandardFonts.Helvetica), await doc.embedFont(StandardFonts.HelveticaBold));
  w.text(print.title, 18, w.bold);
  w.text(`${print.category || 'General'} · Version ${print.version} · Effective ${print.effectiveDate}`, 10, w.regular, rgb(0.35, 0.35, 0.42));
  w.gap(12);
  const lines = bodyLines(print.body);
  if (lines.length === 0) w.text('No policy content.');
  for (const line of lines) {
    if (line === '') w.gap(6);
    else w.text(line);
  }
  return { doc, w };
}

/** The policy version as a PDF. */
export async function renderPolicyPdf(print: PolicyPrint): Promise<Uint8Array> {
  const { doc } = await start(print);
  return doc.save();
}

/** The policy version followed by a signature page: the acknowledgement, the signer, the time and the image. */
export async function renderSignedPolicyPdf(print: PolicyPrint, signature: SignaturePrint): Promise<Uint8Array> {
  const { doc, w } = await start(print);
  w.newPage();
  w.text('Electronic Signature', 16, w.bold);
  w.gap(8);
  w.text('Acknowledgement', 11, w.bold);
  w.text(print.acknowledgementText);
  w.gap(10);
  w.text(`Signed by: ${signature.signerName}${signature.employeeNumber ? ` (${signature.employeeNumber})` : ''}`);
  if (signature.acknowledgedAt) w.text(`Acknowledged: ${signature.acknowledgedAt}`);
  w.text(`Signed: ${signature.signedAt}`);
  w.text(`Method: ${signature.signatureMethod === 'type' ? 'typed' : signature.signatureMethod === 'draw' ? 'drawn' : 'uploaded'}`);
  w.text(`Transaction ID: ${signature.transactionId}`);
  w.gap(14);
  if (signature.image) {
    const image = signature.image.type === 'image/png' ? await doc.embedPng(signature.image.bytes) : await doc.embedJpg(signature.image.bytes);
    const scaled = image.scaleToFit(240, 90);
    w.room(scaled.height + 8);
    w.page.drawImage(image, { x: MARGIN, y: w.y - scaled.height, width: scaled.width, height: scaled.height });
    w.y -= scaled.height + 8;
  } else {
    const italic = await doc.embedFont(StandardFonts.TimesRomanItalic);
    w.text(signature.signerName, 26, italic);
  }
  return doc.save();
}
