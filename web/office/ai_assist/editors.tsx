/**
 * The office AI panel of each editor kind. An editor publishes what the panel needs of it (its
 * texts and how to apply an answer) with `publishOfficeAiEditor`; the document page opens the
 * panel for the open document and uses what its editor published.
 */
import { useState, useSyncExternalStore } from 'react';
import { Button, toast } from '@zentrova-one/ui';
import {
  DOC_CONTINUE, DOC_IMPROVE, DOC_SUMMARIZE, docContext, docSummarySource, extractFormula, plainTextToHtml, SHEET_EXPLAIN, SHEET_SYSTEM,
  sheetContext, sheetSuggestPrompt, SLIDES_IMPROVE, SLIDES_SHORTEN, SLIDES_SYSTEM, slidesContext,
} from './ai';
import { AiAssistPanel, type AiPanelAction } from './panel';
import { useOfficeAiAssist } from './use_office_ai';

export interface SheetAiEditor {
  kind: 'sheet';
  activeCell(): string;
  activeRange(): string;
  /** The range's shown values from its top-left cell, row by row. */
  values(): string[][];
  writeFormula(cell: string, formula: string): void;
}
export interface DocAiEditor {
  kind: 'doc';
  /** The selected text with line breaks between blocks; empty without a selection. */
  selection(): string;
  text(): string;
  /** Inserts HTML at the end of the document, or at the cursor replacing the selection. */
  insertHtml(html: string, at: 'end' | 'cursor'): void;
}
export interface SlidesAiEditor {
  kind: 'slides';
  slideNumber(): number;
  slideCount(): number;
  texts(): string[];
  /** The text of the one selected text element, or null. */
  selectedText(): string | null;
  setSelectedText(text: string): void;
}
export type OfficeAiEditor = SheetAiEditor | DocAiEditor | SlidesAiEditor;

const published = new Map<string, OfficeAiEditor>();
const listeners = new Set<() => void>();
const notify = () => listeners.forEach((l) => l());

/** Offers an editor to the AI panel of its document; answers the function that withdraws it. */
export function publishOfficeAiEditor(documentId: string, editor: OfficeAiEditor): () => void {
  published.set(documentId, editor);
  notify();
  return () => {
    if (published.get(documentId) === editor) published.delete(documentId);
    notify();
  };
}

/** What an editor published for a document now, if anything. */
export function publishedOfficeAiEditor(documentId: string): OfficeAiEditor | undefined {
  return published.get(documentId);
}

export function usePublishedAiEditor(documentId: string): OfficeAiEditor | undefined {
  return useSyncExternalStore((l) => {
    listeners.add(l);
    return () => listeners.delete(l);
  }, () => published.get(documentId));
}

interface Ask {
  prompt: string;
  sourceText?: string;
  system?: string;
  /** Which result action the answer gets. */
  use?: 'append' | 'replace' | 'insert';
}

/** The panel for one document: the editor's actions when it published itself, else a free instruction. */
export function OfficeAiPanel({ editor, canWrite, onClose }: { editor?: OfficeAiEditor; canWrite: boolean; onClose(): void }) {
  const ai = useOfficeAiAssist();
  const [result, setResult] = useState<string | null>(null);
  const [use, setUse] = useState<Ask['use']>();
  const run = async (ask: Ask) => {
    const answer = await ai.ask(ask.prompt, { sourceText: ask.sourceText, system: ask.system });
    if (answer !== undefined) {
      setResult(answer);
      setUse(ask.use);
    }
  };
  const close = () => {
    setResult(null);
    onClose();
  };

  let actions: AiPanelAction[] = [];
  let onCustom: ((text: string) => void) | undefined = (text) => void run({ prompt: text });
  let placeholder: string | undefined;
  let customDisabled = false;
  let resultActions = null;

  if (editor?.kind === 'sheet') {
    const cell = editor.activeCell();
    const sourceText = () => sheetContext(editor.activeCell(), editor.activeRange(), editor.values());
    actions = [
      { label: 'Explain', title: 'Explain the selected range', onRun: () => void run({ prompt: SHEET_EXPLAIN, sourceText: sourceText(), system: SHEET_SYSTEM }) },
      { label: 'Suggest formula', title: `Suggest a formula for ${cell}`, onRun: () => void run({ prompt: sheetSuggestPrompt(cell), sourceText: sourceText(), system: SHEET_SYSTEM }) },
    ];
    onCustom = (text) => void run({ prompt: text, sourceText: sourceText(), system: SHEET_SYSTEM });
    placeholder = `Instruction for ${cell}…`;
    customDisabled = !canWrite;
    if (canWrite && result !== null) {
      resultActions = (
        <Button size="sm" onClick={() => {
          const formula = extractFormula(result);
          if (!formula) {
            toast.error('No formula found in the AI response');
            return;
          }
          editor.writeFormula(cell, formula);
          toast.success(`Wrote ${formula} to ${cell}`);
        }}>Use as formula in {cell}</Button>
      );
    }
  } else if (editor?.kind === 'doc') {
    const selection = editor.selection();
    actions = [
      { label: 'Improve', title: 'Rewrite the selected text', disabled: !selection, onRun: () => void run({ prompt: DOC_IMPROVE, sourceText: editor.selection(), use: 'replace' }) },
      { label: 'Continue', title: 'Continue writing from the end of the document', onRun: () => void run({ prompt: DOC_CONTINUE, sourceText: docContext(editor.selection(), editor.text()), use: 'append' }) },
      { label: 'Summarize', title: 'Summarize the selection (or the whole document)', onRun: () => void run({ prompt: DOC_SUMMARIZE, sourceText: docSummarySource(editor.selection(), editor.text()) }) },
    ];
    onCustom = (text) => void run({ prompt: text, sourceText: docContext(editor.selection(), editor.text()) });
    placeholder = selection ? 'Instruction for selection…' : 'Instruction for document…';
    customDisabled = !canWrite;
    if (canWrite && result !== null) {
      const append = use === 'append';
      resultActions = (
        <Button size="sm" onClick={() => editor.insertHtml(plainTextToHtml(result), append ? 'end' : 'cursor')}>
          {append ? 'Append' : editor.selection() ? 'Replace selection' : 'Insert'}
        </Button>
      );
    }
  } else if (editor?.kind === 'slides') {
    const selected = editor.selectedText();
    const sourceText = () => slidesContext(editor.slideNumber(), editor.slideCount(), editor.texts(), editor.selectedText());
    actions = [
      { label: 'Improve', title: 'Rewrite the selected text element', disabled: selected === null, onRun: () => void run({ prompt: SLIDES_IMPROVE, sourceText: sourceText(), system: SLIDES_SYSTEM }) },
      { label: 'Shorten', title: 'Make the selected text element more concise', disabled: selected === null, onRun: () => void run({ prompt: SLIDES_SHORTEN, sourceText: sourceText(), system: SLIDES_SYSTEM }) },
    ];
    onCustom = (text) => void run({ prompt: text, sourceText: sourceText(), system: SLIDES_SYSTEM });
    placeholder = 'Instruction for selected text…';
    customDisabled = !canWrite || selected === null;
    if (canWrite && selected !== null && result !== null) {
      resultActions = <Button size="sm" onClick={() => { editor.setSelectedText(result.trim()); toast.success('Text updated'); }}>Apply to selected text</Button>;
    }
  }

  return (
    <AiAssistPanel busy={ai.busy} actions={actions} onCustom={onCustom} customPlaceholder={placeholder} customDisabled={customDisabled}
      result={result} resultActions={resultActions} onClose={close} />
  );
}
