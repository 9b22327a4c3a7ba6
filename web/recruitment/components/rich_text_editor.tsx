/** The job editor's rich-text field: tiptap with typed links, a style choice and the formatting buttons. */
import { useEffect } from 'react';
import { EditorContent, useEditor, type Editor } from '@tiptap/react';
import StarterKit from '@tiptap/starter-kit';
import { Bold, Indent, Italic, Link2, List, ListOrdered, Outdent, Redo2, Strikethrough, Underline, Undo2 } from 'lucide-react';
import { useNotePrompt } from '@zentrova-one/kit';
import { cn } from '@zentrova-one/ui';

export const RICH_TEXT_LABELS = {
  paragraph: 'Paragraph', h1: 'Heading 1', h2: 'Heading 2', h3: 'Heading 3', bold: 'Bold', italic: 'Italic', underline: 'Underline', strike: 'Strikethrough',
  bullet: 'Bullet list', ordered: 'Numbered list', indent: 'Indent', outdent: 'Outdent', link: 'Insert link', linkUrl: 'Link URL', undo: 'Undo', redo: 'Redo',
};
const L = RICH_TEXT_LABELS;

/** The editor's HTML, or null when its text is blank. */
export const editorHtml = (editor: Editor | null): string | null => (editor && editor.getText().trim() ? editor.getHTML() : null);

export function useRichTextEditor(initial: string | null | undefined, onReady: () => void) {
  const editor = useEditor({
    extensions: [StarterKit.configure({ link: { openOnClick: false, autolink: true, linkOnPaste: true } })],
    content: initial || '',
    immediatelyRender: true,
    shouldRerenderOnTransaction: true,
  });
  useEffect(() => {
    if (editor) onReady();
    // Once per editor: the snapshot of unsaved changes is taken when both are ready.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [editor]);
  return editor;
}

export function RichTextEditor({ editor, label, placeholder, error, required }: { editor: Editor | null; label: string; placeholder: string; error?: string; required?: boolean }) {
  const { askNote, dialog } = useNotePrompt();
  if (!editor) return null;
  const style = editor.isActive('heading', { level: 1 }) ? 'h1' : editor.isActive('heading', { level: 2 }) ? 'h2' : editor.isActive('heading', { level: 3 }) ? 'h3' : 'p';
  const button = (title: string, icon: React.ReactNode, run: () => void, active = false) => (
    <button type="button" title={title} aria-label={title} aria-pressed={active} onClick={run} className={cn('rounded p-1 text-text-secondary hover:bg-surface', active && 'bg-primary/10 text-primary')}>
      {icon}
    </button>
  );
  const insertLink = async () => {
    const current = editor.getAttributes('link').href as string | undefined;
    const url = await askNote({ label: L.linkUrl, initial: current || 'https://' });
    if (url === null) return;
    if (!url.trim()) editor.chain().focus().extendMarkRange('link').unsetLink().run();
    else editor.chain().focus().extendMarkRange('link').setLink({ href: url.trim() }).run();
  };
  return (
    <div className="flex flex-col gap-1">
      <span className="text-sm font-medium text-text">
        {label}
        {required ? <span className="text-error"> *</span> : null}
      </span>
      <div className={cn('rounded-md border', error ? 'border-error' : 'border-border')}>
        <div className="flex flex-wrap items-center gap-0.5 border-b border-border p-1">
          <select
            aria-label="Text style"
            value={style}
            onChange={(e) => {
              const v = e.target.value;
              if (v === 'p') editor.chain().focus().setParagraph().run();
              else editor.chain().focus().setHeading({ level: Number(v.slice(1)) as 1 | 2 | 3 }).run();
            }}
            className="h-7 rounded border border-border bg-surface px-1 text-xs"
          >
            <option value="p">{L.paragraph}</option>
            <option value="h1">{L.h1}</option>
            <option value="h2">{L.h2}</option>
            <option value="h3">{L.h3}</option>
          </select>
          {button(L.bold, <Bold className="size-4" />, () => editor.chain().focus().toggleBold().run(), editor.isActive('bold'))}
          {button(L.italic, <Italic className="size-4" />, () => editor.chain().focus().toggleItalic().run(), editor.isActive('italic'))}
          {button(L.underline, <Underline className="size-4" />, () => editor.chain().focus().toggleUnderline().run(), editor.isActive('underline'))}
          {button(L.strike, <Strikethrough className="size-4" />, () => editor.chain().focus().toggleStrike().run(), editor.isActive('strike'))}
          {button(L.bullet, <List className="size-4" />, () => editor.chain().focus().toggleBulletList().run(), editor.isActive('bulletList'))}
          {button(L.ordered, <ListOrdered className="size-4" />, () => editor.chain().focus().toggleOrderedList().run(), editor.isActive('orderedList'))}
          {button(L.indent, <Indent className="size-4" />, () => editor.chain().focus().sinkListItem('listItem').run())}
          {button(L.outdent, <Outdent className="size-4" />, () => editor.chain().focus().liftListItem('listItem').run())}
          {button(L.link, <Link2 className="size-4" />, () => void insertLink(), editor.isActive('link'))}
          {button(L.undo, <Undo2 className="size-4" />, () => editor.chain().focus().undo().run())}
          {button(L.redo, <Redo2 className="size-4" />, () => editor.chain().focus().redo().run())}
        </div>
        <div className="relative">
          {editor.isEmpty ? <p className="pointer-events-none absolute top-2 left-3 text-sm text-text-muted">{placeholder}</p> : null}
          <EditorContent editor={editor} aria-label={label} className="max-h-64 min-h-28 overflow-y-auto px-3 py-2 text-sm text-text [&_.ProseMirror]:min-h-24 [&_.ProseMirror]:outline-none [&_h1]:text-lg [&_h1]:font-semibold [&_h2]:text-base [&_h2]:font-semibold [&_h3]:font-semibold [&_ul]:list-disc [&_ul]:pl-5 [&_ol]:list-decimal [&_ol]:pl-5 [&_a]:text-primary [&_a]:underline" />
        </div>
      </div>
      {error ? <p className="text-xs text-error" role="alert">{error}</p> : null}
      {dialog}
    </div>
  );
}
