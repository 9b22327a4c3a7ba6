/**
 * The code highlighter: highlight.js core with exactly the languages code blocks may name, registered
 * here so nothing else is bundled. Loaded lazily with the code view; pure logic, no React.
 */
import hljs from 'highlight.js/lib/core';
import lang_apache from 'highlight.js/lib/languages/apache';
import lang_bash from 'highlight.js/lib/languages/bash';
import lang_c from 'highlight.js/lib/languages/c';
import lang_clojure from 'highlight.js/lib/languages/clojure';
import lang_coffeescript from 'highlight.js/lib/languages/coffeescript';
import lang_cpp from 'highlight.js/lib/languages/cpp';
import lang_csharp from 'highlight.js/lib/languages/csharp';
import lang_css from 'highlight.js/lib/languages/css';
import lang_d from 'highlight.js/lib/languages/d';
import lang_dart from 'highlight.js/lib/languages/dart';
import lang_diff from 'highlight.js/lib/languages/diff';
import lang_django from 'highlight.js/lib/languages/django';
import lang_dockerfile from 'highlight.js/lib/languages/dockerfile';
import lang_elixir from 'highlight.js/lib/languages/elixir';
import lang_elm from 'highlight.js/lib/languages/elm';
import lang_erlang from 'highlight.js/lib/languages/erlang';
import lang_fortran from 'highlight.js/lib/languages/fortran';
import lang_fsharp from 'highlight.js/lib/languages/fsharp';
import lang_go from 'highlight.js/lib/languages/go';
import lang_graphql from 'highlight.js/lib/languages/graphql';
import lang_groovy from 'highlight.js/lib/languages/groovy';
import lang_haskell from 'highlight.js/lib/languages/haskell';
import lang_http from 'highlight.js/lib/languages/http';
import lang_ini from 'highlight.js/lib/languages/ini';
import lang_java from 'highlight.js/lib/languages/java';
import lang_javascript from 'highlight.js/lib/languages/javascript';
import lang_json from 'highlight.js/lib/languages/json';
import lang_julia from 'highlight.js/lib/languages/julia';
import lang_kotlin from 'highlight.js/lib/languages/kotlin';
import lang_lua from 'highlight.js/lib/languages/lua';
import lang_makefile from 'highlight.js/lib/languages/makefile';
import lang_markdown from 'highlight.js/lib/languages/markdown';
import lang_matlab from 'highlight.js/lib/languages/matlab';
import lang_nginx from 'highlight.js/lib/languages/nginx';
import lang_objectivec from 'highlight.js/lib/languages/objectivec';
import lang_perl from 'highlight.js/lib/languages/perl';
import lang_php from 'highlight.js/lib/languages/php';
import lang_plaintext from 'highlight.js/lib/languages/plaintext';
import lang_powershell from 'highlight.js/lib/languages/powershell';
import lang_properties from 'highlight.js/lib/languages/properties';
import lang_python from 'highlight.js/lib/languages/python';
import lang_r from 'highlight.js/lib/languages/r';
import lang_ruby from 'highlight.js/lib/languages/ruby';
import lang_rust from 'highlight.js/lib/languages/rust';
import lang_scala from 'highlight.js/lib/languages/scala';
import lang_shell from 'highlight.js/lib/languages/shell';
import lang_smalltalk from 'highlight.js/lib/languages/smalltalk';
import lang_sql from 'highlight.js/lib/languages/sql';
import lang_swift from 'highlight.js/lib/languages/swift';
import lang_typescript from 'highlight.js/lib/languages/typescript';
import lang_vbnet from 'highlight.js/lib/languages/vbnet';
import lang_xml from 'highlight.js/lib/languages/xml';
import lang_yaml from 'highlight.js/lib/languages/yaml';
import { HIGHLIGHT_LANGUAGES, type HighlightLanguage } from './code_files';

const DEFINITIONS: Record<HighlightLanguage, typeof lang_plaintext> = {
  apache: lang_apache, bash: lang_bash, c: lang_c, clojure: lang_clojure, coffeescript: lang_coffeescript,
  cpp: lang_cpp, csharp: lang_csharp, css: lang_css, d: lang_d, dart: lang_dart, diff: lang_diff,
  django: lang_django, dockerfile: lang_dockerfile, elixir: lang_elixir, elm: lang_elm, erlang: lang_erlang,
  fortran: lang_fortran, fsharp: lang_fsharp, go: lang_go, graphql: lang_graphql, groovy: lang_groovy,
  haskell: lang_haskell, http: lang_http, ini: lang_ini, java: lang_java, javascript: lang_javascript,
  json: lang_json, julia: lang_julia, kotlin: lang_kotlin, lua: lang_lua, makefile: lang_makefile,
  markdown: lang_markdown, matlab: lang_matlab, nginx: lang_nginx, objectivec: lang_objectivec,
  perl: lang_perl, php: lang_php, plaintext: lang_plaintext, powershell: lang_powershell,
  properties: lang_properties, python: lang_python, r: lang_r, ruby: lang_ruby, rust: lang_rust,
  scala: lang_scala, shell: lang_shell, smalltalk: lang_smalltalk, sql: lang_sql, swift: lang_swift,
  typescript: lang_typescript, vbnet: lang_vbnet, xml: lang_xml, yaml: lang_yaml,
};

for (const name of HIGHLIGHT_LANGUAGES) hljs.registerLanguage(name, DEFINITIONS[name]);

/** A registered language, by its name or one of the aliases highlight.js gives it ("js", "sh", "html"). */
export function isHighlightLanguage(name: string): boolean {
  return name !== '' && hljs.getLanguage(name) !== undefined;
}

/**
 * Highlights code as highlight.js markup (escaped text inside <span class="hljs-...">), or null when
 * the language is not registered or the highlighter fails; the caller then shows the code uncoloured.
 */
export function highlightToMarkup(code: string, language: string): string | null {
  if (!isHighlightLanguage(language)) return null;
  try {
    return hljs.highlight(code, { language, ignoreIllegals: true }).value;
  } catch {
    return null;
  }
}

const GUESS_LANGUAGES = HIGHLIGHT_LANGUAGES.filter((name) => name !== 'plaintext');
const MIN_GUESS_LENGTH = 4;

/**
 * Guesses the language of a snippet: JSON when it starts with "[" or "{" and parses, else the
 * highlighter's automatic detection; "" for fewer than 4 characters or when nothing fits.
 */
export function guessLanguageNow(text: string): string {
  const trimmed = text.trim();
  if (trimmed.length < MIN_GUESS_LENGTH) return '';
  if (trimmed.startsWith('[') || trimmed.startsWith('{')) {
    try {
      JSON.parse(trimmed);
      return 'json';
    } catch {
      // not JSON: let the detection decide
    }
  }
  try {
    return hljs.highlightAuto(trimmed, GUESS_LANGUAGES).language ?? '';
  } catch {
    return '';
  }
}
