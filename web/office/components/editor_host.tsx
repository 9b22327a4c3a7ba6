import type { OfficeEditorProps } from './document_page';

/** Stands in for an editor until it is built: names the kind and whether writing is on. */
function EditorPlaceholder({ label, canWrite, title }: { label: string; canWrite: boolean; title: string }) {
  return (
    <div data-testid="office-editor" className="grid min-h-64 place-items-center rounded border border-dashed border-border p-6 text-center text-sm text-text-muted">
      <div>
        <div className="font-medium text-text">{label} editor</div>
        <div>{title} · {canWrite ? 'editing' : 'read only'}</div>
      </div>
    </div>
  );
}

export const OfficeDocEditor = (p: OfficeEditorProps) => <EditorPlaceholder label="Document" canWrite={p.canWrite} title={p.title} />;
export const OfficeSheetEditor = (p: OfficeEditorProps) => <EditorPlaceholder label="Spreadsheet" canWrite={p.canWrite} title={p.title} />;
export const OfficeSlidesEditor = (p: OfficeEditorProps) => <EditorPlaceholder label="Presentation" canWrite={p.canWrite} title={p.title} />;
